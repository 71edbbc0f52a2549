// The one argument an operation may take when a button, a message or a script calls it.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace sc {

class GameObject;

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct Arg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Ref<GameObject> object;

    static Arg Int(int v) { Arg a; a.kind = ArgKind::Int; a.i = v; return a; }
    static Arg Float(float v) { Arg a; a.kind = ArgKind::Float; a.f = v; return a; }
    static Arg Bool(bool v) { Arg a; a.kind = ArgKind::Bool; a.b = v; return a; }
    static Arg String(std::string v) { Arg a; a.kind = ArgKind::String; a.s = std::move(v); return a; }
    static Arg ObjectArg(GameObject* g) { Arg a; a.kind = ArgKind::Object; a.object = g; return a; }

    // Loose reading so a script's "3" can call an int operation.
    int AsInt() const { return kind == ArgKind::Float ? static_cast<int>(f) : (kind == ArgKind::Bool ? b : i); }
    float AsFloat() const { return kind == ArgKind::Int ? static_cast<float>(i) : (kind == ArgKind::Bool ? b : f); }
    bool AsBool() const { return kind == ArgKind::Int ? i != 0 : b; }
};

const char* ArgKindName(ArgKind k);

}  // namespace sc
