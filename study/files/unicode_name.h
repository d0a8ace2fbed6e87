// Names in Unicode, as file systems compare them. One name may be spelt in
// bytes more than one way: "é" as one character (U+00E9) or as "e" and a
// combining accent (U+0065 U+0301), the Angstrom sign U+212B or "Å" U+00C5.
// And some file systems take names that differ in case, or in spelling only,
// for one name: FAT, NTFS and APFS ignore case; APFS and HFS+ ignore the
// spelling. Two files of such names would be one file there.
#pragma once

#include <string>
#include <string_view>

namespace yabane::study {

// The name in Unicode Normalization Form C: each character composed as it
// is typed ("é" one character), so that one name has one spelling in bytes.
// The text must be well-formed UTF-8 (utf8.h's isUtf8).
std::string nfc(std::string_view utf8);

// The form in which two names are equal when a file system that ignores case
// or spelling takes them for one file: Unicode's canonical caseless form,
// NFD(full case folding(NFD(name))), so that "Straße" and "STRASSE" are both
// "strasse" and "É" and "e" with a combining accent both "é". For comparing
// only; the text must be well-formed UTF-8.
std::string sameFileKey(std::string_view utf8);

}  // namespace yabane::study
