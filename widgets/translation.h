// The language of the programs' own texts: Qt's translations. Every text a
// program shows a person is written in English in a tr() or
// QCoreApplication::translate() call; each module with such texts keeps a
// .ts file per other language and embeds it compiled in its library
// (cmake/YabaneTranslations.cmake), so a program holds the translations of
// every module it links. English, the source language, needs none. The main
// window keeps its fixed Japanese captions and uses none of this.
#pragma once

#include <string_view>

namespace yabane {

// Makes the texts translated from now on those of the language named ("ja",
// "en"), in every module linked into the program, in place of the language
// used before. Needs the application object. Returns false when the
// language is not English and no module has a translation into it (the
// texts stay English).
bool useLanguage(std::string_view name);

}  // namespace yabane
