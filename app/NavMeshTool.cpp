// sirencity navmesh build SCENE OUT | check SCENE FILE
//
// Builds the navigation mesh of a scene file from its static
// colliders. `check` rebuilds it in memory and compares it byte for byte with the stored file, so
// a change to the level's walls that was not followed by a new mesh fails. Every path is
// content-relative unless it is absolute.
#include <chrono>
#include <fstream>
#include <iostream>

#include "app/Commands.h"
#include "engine/core/SceneLoader.h"
#include "engine/nav/NavMeshBuilder.h"
#include "game/GameBoot.h"
#include "game/level/LevelFiles.h"

namespace sc {

namespace {

bool Build(const std::string& scenePath, std::vector<std::uint8_t>& bytes, std::ostream& err) {
    Engine engine;
    std::vector<std::string> setup;
    if (!GameBoot::PrepareEngine(engine, setup)) {
        for (auto& e : setup) err << e << "\n";
        return false;
    }
    std::vector<std::string> errors;
    auto scene = levelfiles::LoadFile(scenePath, "navmesh", -1, errors);
    if (!scene) {
        for (auto& e : errors) err << e << "\n";
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    const NavGeometry geometry = NavGeometry::FromScene(*scene);
    NavMeshFile file;
    std::string why;
    if (!BuildNavMesh(geometry, NavBuildSettings{}, file, why)) {
        err << scenePath << ": " << why << "\n";
        return false;
    }
    bytes = file.Serialize();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << scenePath << ": " << geometry.TriangleCount() << " triangles, " << file.tiles.size() << " tiles, "
              << bytes.size() << " bytes in " << static_cast<int>(ms) << " ms\n";
    return true;
}

}  // namespace

int RunNavMeshTool(const std::vector<std::string>& args) {
    if (args.size() != 3 || (args[0] != "build" && args[0] != "check")) {
        std::cerr << "usage: sirencity navmesh build SCENE OUT | check SCENE FILE\n";
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    if (!Build(args[1], bytes, std::cerr)) return 1;
    if (args[0] == "build") {
        const std::string out = SceneLoader::ResolveContentPath(args[2]);
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f.good()) {
            std::cerr << out << ": cannot write\n";
            return 1;
        }
        return 0;
    }
    std::vector<std::uint8_t> stored;
    const std::string path = SceneLoader::ResolveContentPath(args[2]);
    if (!ReadFileBytes(path, stored)) {
        std::cerr << path << ": cannot read\n";
        return 1;
    }
    if (stored != bytes) {
        std::cerr << path << " is out of date: run sirencity navmesh build " << args[1] << " " << args[2] << "\n";
        return 1;
    }
    std::cout << path << ": current\n";
    return 0;
}

}  // namespace sc
