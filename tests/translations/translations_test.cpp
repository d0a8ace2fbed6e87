// The translations of every module (cmake/YabaneTranslations.cmake) match
// its sources: lupdate, run now over the module's folder, finds no text
// without a finished translation in the module's .ts file, the file holds
// nothing unfinished or no longer in the sources, each translation keeps its
// source's %1, %2..., and no Japanese text is left in the code outside the
// translations. Then the same check on a fixture module with one fault of
// each kind.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Message {
  QString translation;
  QString type;  // "", "unfinished", "obsolete", "vanished"...
};
// Each message by its context and source text (and comment, if any).
using Key = std::tuple<QString, QString, QString>;
using Messages = std::map<Key, Message>;

QString describe(const Key& key) { return std::get<0>(key) + QStringLiteral(": \"") + std::get<1>(key) + '"'; }

// The messages of a .ts file; its language in `language`. Numerus forms
// count as one translation, empty when any form is.
Messages readTs(const QString& path, QString* language, QStringList* problems) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    problems->append(path + QStringLiteral(": cannot be read"));
    return {};
  }
  Messages messages;
  QXmlStreamReader xml(&file);
  QString context;
  QString source, comment;
  Message message;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto name = xml.name();
      if (name == QStringLiteral("TS")) *language = xml.attributes().value(QStringLiteral("language")).toString();
      if (name == QStringLiteral("name")) context = xml.readElementText();
      if (name == QStringLiteral("message")) source.clear(), comment.clear(), message = {};
      if (name == QStringLiteral("source")) source = xml.readElementText();
      if (name == QStringLiteral("comment")) comment = xml.readElementText();
      if (name == QStringLiteral("translation")) {
        message.type = xml.attributes().value(QStringLiteral("type")).toString();
        message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      }
    } else if (xml.isEndElement() && xml.name() == QStringLiteral("message")) {
      messages[{context, source, comment}] = message;
    }
  }
  if (xml.hasError()) problems->append(path + QStringLiteral(": ") + xml.errorString());
  return messages;
}

std::multiset<QString> placeholders(const QString& text) {
  std::multiset<QString> found;
  static const QRegularExpression marker(QStringLiteral("%L?[0-9]+|%n"));
  for (const auto& match : marker.globalMatch(text)) found.insert(match.captured().remove('L'));
  return found;
}

// Each line of the module's code (outside translations/) with Japanese in it.
QStringList japaneseInCode(const QString& folder) {
  QStringList found;
  static const QRegularExpression japanese(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
  const QDir top(folder);
  QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (top.relativeFilePath(file.fileName()).startsWith(QStringLiteral("translations/")) ||
        !file.open(QIODevice::ReadOnly))
      continue;
    int line = 0;
    while (!file.atEnd()) {
      const QString text = QString::fromUtf8(file.readLine());
      ++line;
      if (text.contains(japanese))
        found.append(QStringLiteral("%1:%2: Japanese in the code, not in a translation").arg(file.fileName()).arg(line));
    }
  }
  return found;
}

// What is wrong with the module's translations in `ts`; nothing when each
// text is translated.
QStringList problemsOf(const QString& folder, const QString& ts) {
  QStringList problems;
  QTemporaryDir dir;
  const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
  QProcess lupdate;
  lupdate.setProcessChannelMode(QProcess::MergedChannels);
  // As the build has it (cmake/YabaneTranslations.cmake): YABANE_TEXT() is a marker too.
  const QStringList options = QStringLiteral(LUPDATE_OPTIONS).split(' ', Qt::SkipEmptyParts);
  lupdate.start(QStringLiteral(LUPDATE), QStringList{QStringLiteral("-silent"), QStringLiteral("-locations"),
                                                     QStringLiteral("none")} +
                                             options + QStringList{folder, QStringLiteral("-ts"), fresh});
  if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0)
    return {QStringLiteral("lupdate failed: ") + QString::fromUtf8(lupdate.readAll())};
  QString language, ignored;
  const Messages inCode = readTs(fresh, &ignored, &problems);
  const Messages inFile = readTs(ts, &language, &problems);
  if (inCode.empty()) problems.append(QStringLiteral("lupdate found no text in ") + folder);
  // The file's name ends in _<language>.ts.
  const QString named = ts.section('_', -1).section('.', 0, 0);
  if (!language.startsWith(named)) problems.append(ts + QStringLiteral(": language \"") + language + '"');
  for (const auto& [key, message] : inCode) {
    const auto it = inFile.find(key);
    if (it == inFile.end()) problems.append(QStringLiteral("not in the file: ") + describe(key));
  }
  for (const auto& [key, message] : inFile) {
    if (!inCode.contains(key)) {
      problems.append(QStringLiteral("no longer in the sources: ") + describe(key));
    } else if (!message.type.isEmpty()) {
      problems.append(message.type + QStringLiteral(": ") + describe(key));
    } else if (message.translation.isEmpty()) {
      problems.append(QStringLiteral("empty: ") + describe(key));
    } else if (placeholders(message.translation) != placeholders(std::get<1>(key))) {
      problems.append(QStringLiteral("placeholders differ: ") + describe(key) + QStringLiteral(" -> \"") +
                      message.translation + '"');
    }
  }
  problems.append(japaneseInCode(folder));
  return problems;
}

struct Module {
  std::string name, folder, ts;
};

void PrintTo(const Module& m, std::ostream* out) { *out << m.ts; }

// The modules as the build lists them, one a line: name|folder|.ts.
std::vector<Module> modules() {
  std::vector<Module> all;
  QFile list(QStringLiteral(MODULES));
  if (!list.open(QIODevice::ReadOnly)) return all;
  for (const QString& entry : QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts)) {
    const QStringList parts = entry.split('|');
    if (parts.size() == 3) all.push_back({parts[0].toStdString(), parts[1].toStdString(), parts[2].toStdString()});
  }
  return all;
}

class Translations : public testing::TestWithParam<Module> {};

TEST_P(Translations, EveryTextTranslated) {
  const Module& m = GetParam();
  const QStringList problems = problemsOf(QString::fromStdString(m.folder), QString::fromStdString(m.ts));
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modules, Translations, testing::ValuesIn(modules()),
                         [](const auto& info) { return info.param.name; });

// A module whose registration was lost would go unchecked.
bool listed(const std::string& name) {
  return std::ranges::any_of(modules(), [&](const Module& m) { return m.name == name; });
}

#ifdef WITH_SESSION
TEST(Translations, TheBuildListsTheSession) { EXPECT_TRUE(listed("session")); }
#endif

// The cores' messages and yabane-study's texts on the terminal.
TEST(Translations, TheBuildListsTheCoreAndTheTool) {
  EXPECT_TRUE(listed("study"));
  EXPECT_TRUE(listed("cli"));
}

// Each fault of the fixture, and nothing else, found.
TEST(TranslationCheck, FindsEachFault) {
  const QString folder = QStringLiteral(FIXTURE);
  QStringList problems = problemsOf(folder, folder + QStringLiteral("/translations/fixture_ja.ts"));
  problems.sort();
  const QStringList expected = {
      folder + QStringLiteral("/texts.cpp:15: Japanese in the code, not in a translation"),
      QStringLiteral("empty: fixture: \"Empty\""),
      QStringLiteral("no longer in the sources: fixture: \"No longer in the sources\""),
      QStringLiteral("not in the file: fixture: \"A core's text not in the file\""),
      QStringLiteral("not in the file: fixture: \"Not in the file\""),
      QStringLiteral("placeholders differ: fixture: \"%1 of %2\" -> \"%1 / %1\""),
      QStringLiteral("unfinished: fixture: \"Unfinished\""),
  };
  EXPECT_EQ(problems.join('\n').toStdString(), expected.join('\n').toStdString());
}

}  // namespace
