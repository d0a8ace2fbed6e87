// The language of the programs' own texts: Qt's translations. Every text a
// program shows a person is written in English in a tr() or
// QCoreApplication::translate() call, or, in the cores and on the terminal,
// in a YABANE_TEXT() of a message (message.h); each module with such texts
// keeps a .ts file per other language and embeds it compiled in a library
// (cmake/YabaneTranslations.cmake), so a program holds the translations of
// every module it links. English, the source language, needs none. The main
// window keeps its fixed Japanese captions and uses none of this.
//
// A window's texts follow the language that useLanguage() installs (the
// design's, or an option's); the messages a command-line program writes on
// the terminal follow the locale, as command-line programs do, in their own
// language (useTerminalLanguage), which needs no application object.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "message.h"

namespace yabane {

// Makes the texts translated from now on those of the language named ("ja",
// "en"), in every module linked into the program, in place of the language
// used before. Needs the application object. Returns false when the
// language is not English and no module has a translation into it (the
// texts stay English).
bool useLanguage(std::string_view name);

// The language of messages that the locale names, read as command-line
// programs read it: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty. "ja" when it names Japanese ("ja", "ja_JP.UTF-8"), else
// "en" (also for "C" and no locale at all).
std::string localeLanguage();

// Makes terminalText() give the messages in the language named, from the
// translations of every module linked into the program, whatever language
// the windows use. English until called. Returns false as useLanguage does.
bool useTerminalLanguage(std::string_view name);

// The message in the terminal's language, as UTF-8: each text of it
// translated, then its arguments filled in (message.h's filled()). A text
// without a translation stays English.
std::string terminalText(const study::Message& message);

// An exception's message in the terminal's language: the message of a
// study::WithMessage, else what() as it is.
std::string terminalText(const std::exception& error);

}  // namespace yabane
