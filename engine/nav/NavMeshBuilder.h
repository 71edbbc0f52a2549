// Builds a tiled Detour navigation mesh from level geometry with Recast, offline (the navmesh
// tool and its check), and reads and writes the mesh file that content/nav holds.
//
// File: "SCNV", version, the dtNavMeshParams, the settings it was built with, the tile count,
// then each tile's size and Detour data. Tiles are built in parallel but written in grid order,
// so the same geometry and settings always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavGeometry.h"

namespace sc {

struct NavBuildSettings {
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    float agentHeight = 1.8f;
    float agentRadius = 0.35f;
    float agentClimb = 0.45f;
    float maxSlope = 45.0f;  // degrees
    int tileSize = 192;      // cells along a tile's side
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    float regionMinSize = 4;
    float regionMergeSize = 20;
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
};

struct NavMeshFile {
    // dtNavMeshParams, kept as plain numbers so this header needs no Detour.
    float origin[3] = {0, 0, 0};
    float tileWidth = 0, tileHeight = 0;
    int maxTiles = 0, maxPolys = 0;
    NavBuildSettings settings;
    std::vector<std::vector<std::uint8_t>> tiles;  // Detour tile data, one per non-empty tile

    std::vector<std::uint8_t> Serialize() const;
    // False with a reason for a short, foreign or damaged file.
    static bool Parse(const std::vector<std::uint8_t>& bytes, NavMeshFile& out, std::string& error);
};

// Returns false with a reason when the geometry is empty or Recast fails.
bool BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings, NavMeshFile& out, std::string& error,
                  int threads = 0);

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out);

}  // namespace sc
