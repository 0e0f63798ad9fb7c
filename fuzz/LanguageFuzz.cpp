// Any bytes as the language file and as the text looked up in it, in memory.
// Properties: the first lookup may add the text to the file; in the file read again
// (as written back), a second lookup of the same text finds it and leaves the file as
// it is, and both give the same translation.
//
// Input: the language index byte, a length byte, that many bytes of text, then the
// file. The window looks up only UTF-8 texts (its captions and literals), so text
// bytes that are not UTF-8 are taken as Windows-1252. VX_FUZZ_RAW_TEXTS=1 looks them up
// as they are: such a text is stored unchanged in the UTF-8 file, which then reads
// as Windows-1252, so it is never found and added again at every lookup.
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "base/IniFile.h"
#include "base/TextEncoding.h"
#include "lang/LanguageFile.h"
#include "lang/Translation.h"

namespace {

using vx::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vx::fuzz::Input in(data, size);
    const int32_t index = static_cast<int8_t>(in.Byte()) % 4;
    static const bool rawTexts = std::getenv("VX_FUZZ_RAW_TEXTS") != nullptr;
    const std::string_view bytes = in.Bytes(in.Byte());
    const std::string text(rawTexts || vx::IsValidUtf8(bytes) ? std::string(bytes)
                                                              : vx::Cp1252ToUtf8(bytes));
    std::optional<vx::IniFile> file = vx::IniFile::FromBytes(in.Rest());
    if (!file) {
        return 0;  // refused as unreadable: never looked up in, never written back
    }
    vx::LanguageNames(*file);
    const vx::Translation first = vx::Translate(*file, text, index);

    // The next lookup reads the file again: as the first one wrote it back, or as it was.
    const std::string written = first.added ? file->Text() : std::string(in.Rest());
    std::optional<vx::IniFile> reread = vx::IniFile::FromBytes(written);
    Check(reread.has_value(), "a written language file reads", text);
    const vx::Translation second = vx::Translate(*reread, text, index);
    // A text "#" reads as missing even once added, and is written back unchanged.
    const std::string afterSecond = second.added ? reread->Text() : written;
    Check(afterSecond == written, "a second lookup of the same text leaves the file alone", text);
    Check(second.text == first.text, "a second lookup gives the same translation", text);
    return 0;
}
