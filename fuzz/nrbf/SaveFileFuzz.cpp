// Any bytes as a save file: the reader either takes them or throws FormatError, whatever it
// takes writes back out stably, and a GameData read from them survives encode and decode.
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
    try {
        const auto once = nrbf::NrbfWriter::Write(doc);
        const auto twice = nrbf::NrbfWriter::Write(nrbf::NrbfReader::Read(once));
        if (once != twice) std::abort();
    } catch (const std::invalid_argument&) {
        // A graph the reader takes but our writer has no form for (e.g. a string root).
    }
    try {
        const GameData d = GameDataFormat::FromJson(GameDataFormat::FromDocument(doc));
        if (!(GameDataFormat::Decode(GameDataFormat::Encode(d)) == d)) std::abort();
    } catch (const GameDataError&) {
    }
    return 0;
}
