// Any bytes as a save file: the reader either takes them or throws FormatError, whatever it
// takes writes back out readable and stably, and a GameData read from them survives encode and
// decode. Run: build/fuzz/fuzz/fuzz_save_file fuzz/corpus/save_file
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"
#include "game/state/GameDataFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sc;
    const std::span<const std::uint8_t> in(data, size);
    nrbf::Document doc;
    try {
        doc = nrbf::NrbfReader::Read(in);
    } catch (const nrbf::FormatError&) {
        return 0;
    }
    // Whatever the reader takes, the writer writes back readable, and stably: any exception
    // here ends the run as a finding.
    const auto once = nrbf::NrbfWriter::Write(doc);
    const auto twice = nrbf::NrbfWriter::Write(nrbf::NrbfReader::Read(once));
    if (once != twice) std::abort();
    // The game's direct path and the tool's JSON path must agree on every stream.
    bool direct = false, viaJson = false;
    GameData a, b;
    try {
        a = GameDataFormat::Decode(in);
        direct = true;
    } catch (const GameDataError&) {
    }
    try {
        b = GameDataFormat::FromJson(GameDataFormat::FromDocument(doc));
        viaJson = true;
    } catch (const GameDataError&) {
    }
    if (direct != viaJson || (direct && !(a == b))) std::abort();
    if (direct && !(GameDataFormat::Decode(GameDataFormat::Encode(a)) == a)) std::abort();
    return 0;
}
