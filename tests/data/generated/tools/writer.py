"""Writes content/out.json, which the checked-in copy beside it does not match."""
import json
import os

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
with open(os.path.join(root, 'content', 'out.json'), 'w') as f:
    json.dump({'written': 2}, f)
