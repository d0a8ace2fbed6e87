/*
 * Keeps two sets of translators, each loaded from every "*_<language>.qm" file in the resource
 * folder in file-name order. Window translators are installed into the application and tracked
 * through QPointer, while terminal translators stay private to this file and are asked only by
 * translatedText. terminalText translates a message's arguments recursively before filling them
 * into its translated text.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTranslator>
#include <cstdlib>
#include <memory>
#include <vector>

namespace yabane {
namespace {

// Where each module's library puts its compiled translations.
const QString folder = QStringLiteral(":/yabane/i18n");

// With QPointer, a translator that was already destroyed reads as null, and deleting null does
// nothing.
std::vector<QPointer<QTranslator>>& installed() {
  static std::vector<QPointer<QTranslator>> translators;
  return translators;
}

// The translations of every module into the language, each loaded into a
// translator from `make`.
template <typename Make>
void loadLanguage(std::string_view name, const Make& make) {
  const QString language = QString::fromUtf8(name.data(), qsizetype(name.size()));
  // For "ja" this matches files such as "<module>_ja.qm"; they are listed sorted by name, so the
  // load order is fixed.
  const QDir modules(folder, QStringLiteral("*_") + language + QStringLiteral(".qm"));
  for (const QString& file : modules.entryList(QDir::Files, QDir::Name)) make(modules.filePath(file));
}

std::vector<std::unique_ptr<QTranslator>>& terminal() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

QString translatedText(const study::MessageText& text) {
  // The first terminal translator giving a non-empty text wins; with none, the English source text
  // is used as UTF-8.
  for (const auto& translator : terminal()) {
    const QString found = translator->translate(text.context, text.english);
    if (!found.isEmpty()) return found;
  }
  return QString::fromUtf8(text.english);
}

}  // namespace

bool useLanguage(std::string_view name) {
  for (const QPointer<QTranslator>& translator : installed()) delete translator.data();  // uninstalls it
  installed().clear();
  loadLanguage(name, [](const QString& path) {
    // Owned by the application, so that none outlives it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(path) && QCoreApplication::installTranslator(translator)) {
      installed().push_back(translator);
    } else {
      delete translator;
    }
  });
  // English succeeds with no files, since the source texts are already English.
  return !installed().empty() || name == "en";
}

std::string localeLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale(value);
    // language[_territory][.codeset][@modifier]
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    // "ja_JP.UTF-8" is cut at "_" to "ja"; a value with no separator, such as "C", stays whole and
    // gives "en".
    return language == "ja" ? "ja" : "en";
  }
  return "en";
}

bool useTerminalLanguage(std::string_view name) {
  // Clearing destroys the earlier translators, so a new language replaces the old instead of
  // adding to it.
  terminal().clear();
  loadLanguage(name, [](const QString& path) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(path)) terminal().push_back(std::move(translator));
  });
  return !terminal().empty() || name == "en";
}

std::string terminalText(const study::Message& message) {
  const study::MessageText text = message.text();
  // A null English text marks a plain value, returned untranslated.
  if (text.english == nullptr) return message.value();
  std::vector<std::string> arguments;
  for (const study::Message& argument : message.arguments()) arguments.push_back(terminalText(argument));
  return study::filled(translatedText(text).toStdString(), arguments);
}

std::string terminalText(const std::exception& error) {
  if (const auto* carrier = dynamic_cast<const study::WithMessage*>(&error)) return terminalText(carrier->message());
  // Other exceptions keep what() untranslated.
  return error.what();
}

}  // namespace yabane
