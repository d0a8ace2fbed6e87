#include "translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTranslator>
#include <vector>

namespace yabane {
namespace {

// Where each module's library puts its compiled translations.
const QString folder = QStringLiteral(":/yabane/i18n");

std::vector<QPointer<QTranslator>>& installed() {
  static std::vector<QPointer<QTranslator>> translators;
  return translators;
}

}  // namespace

bool useLanguage(std::string_view name) {
  for (const QPointer<QTranslator>& translator : installed()) delete translator.data();  // uninstalls it
  installed().clear();
  const QString language = QString::fromUtf8(name.data(), qsizetype(name.size()));
  const QDir modules(folder, QStringLiteral("*_") + language + QStringLiteral(".qm"));
  for (const QString& file : modules.entryList(QDir::Files, QDir::Name)) {
    // Owned by the application, so that none outlives it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(modules.filePath(file)) && QCoreApplication::installTranslator(translator)) {
      installed().push_back(translator);
    } else {
      delete translator;
    }
  }
  return !installed().empty() || language == QStringLiteral("en");
}

}  // namespace yabane
