// libFuzzer target for the save-file reader: any input must give a document or an error, never
// a crash, a sanitizer report or a huge allocation. A document that was read must also write,
// read back, and write again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "nrbf_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::nrbf;
    auto doc = Reader::Read(std::span<const std::uint8_t>(data, size));
    if (!doc) {
        if (doc.error().offset > size) Broken("error offset beyond the input");
        return 0;
    }
    auto first = Writer::Write(*doc);
    if (!first) Broken("a document that was read cannot be written");
    auto again = Reader::Read(*first);
    if (!again) Broken("written bytes do not read back");
    auto second = Writer::Write(*again);
    if (!second || *second != *first) Broken("writing is not stable over a read");
    return 0;
}
