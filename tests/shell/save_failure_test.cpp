// Saving through the window where the file cannot be made or written, and
// under names outside ASCII: the path typed into Edit3, Button3 clicked. A
// failed save reports the exact message and leaves the window, the focus
// and the disk as they were: a file that was there keeps its bytes, no
// temporary is left; a save under a Japanese name writes the BMP of the
// test image under exactly that name. The process is set up as the
// program's main() sets it up, so that a failing write that ended the
// program would end this test.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <thread>

#include "../io/child_process.h"
#include "application.h"
#include "bmp.h"
#include "form.h"
#include "reference.h"
#include "report_log.h"
#include "safe_file.h"

namespace {

// Everything a save must leave alone: both pictures, every control's text
// and selection, and the count of drawings.
struct WindowState {
  Pixels image1, image2;
  QStringList texts;
  QList<int> items;
  int drawings = 0;
};

WindowState stateOf(const TForm1& f) {
  WindowState s{pixelsOf(f.Image1), pixelsOf(f.Image2), {}, {}, f.comparisonDrawings};
  for (const QLineEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9,
                             f.Edit10, f.Edit11, f.Edit12})
    s.texts << e->text();
  s.texts << f.SpinEdit1->text() << f.SpinEdit2->text();
  s.items << f.RadioGroup1->ItemIndex() << f.RadioGroup2->ItemIndex() << f.RadioGroup3->ItemIndex();
  return s;
}

// Every file and folder under the folder, with each file's bytes.
QStringList listing(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    const bool isFile = it.fileInfo().isFile() && file.open(QIODevice::ReadOnly);
    entries << path + (isFile ? " " + QString::fromLatin1(file.readAll().toHex()) : "/");
  }
  entries.sort();
  return entries;
}

// Typed key by key, Japanese characters included, over the whole text.
void typePath(QLineEdit* box, const QString& path) {
  box->setFocus(Qt::TabFocusReason);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (path.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
  for (const QChar c : path) {
    const char16_t u = c.unicode();
    const Qt::Key key = u >= 0x20 && u < 0x7F ? Qt::Key(QChar(u).toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, box, key, QString(c), Qt::NoModifier);
  }
}

// What the case finds on disk before the save; "beyond the limit": the
// save runs under a file-size limit of 102400 bytes (ulimit -f 100).
enum class Setup {
  Nothing,
  Folder,
  File,
  ReadOnlyFile,
  ClosedFolder,
  JapaneseFolder,
  NothingBeyondTheLimit,
  OldFileBeyondTheLimit,
  Fifo,
  FifoWhoseReaderLeaves
};

}  // namespace

Q_DECLARE_METATYPE(Setup)

class SaveFailureTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ReportLog> reports_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TForm1> form_;
  // Takes the first kilobyte from the FIFO and leaves.
  std::thread reader_;

  QString inDir(QString path) const { return path.replace(QLatin1String("%1"), dir_->path()); }

  // Puts what the case needs in the temporary folder. False when the
  // permissions it sets would not stop this process.
  bool prepare(Setup setup) {
    const QString d = dir_->path();
    const auto writeFile = [](const QString& path) {
      QFile f(path);
      return f.open(QIODevice::WriteOnly) && f.write("earlier contents") == 16;
    };
    switch (setup) {
      case Setup::Nothing:
      case Setup::NothingBeyondTheLimit: return true;
      case Setup::OldFileBeyondTheLimit: {
        QFile f(d + "/old.bmp");
        return f.open(QIODevice::WriteOnly) && f.write(QByteArray(600000, 'o')) == 600000;
      }
      case Setup::Fifo: return ::mkfifo(qPrintable(d + "/fifo.bmp"), 0644) == 0;
      case Setup::FifoWhoseReaderLeaves: {
        // Reading and writing, the open never waits for the other end.
        if (::mkfifo(qPrintable(d + "/fifo.bmp"), 0644) != 0) return false;
        const int reader = ::open(qPrintable(d + "/fifo.bmp"), O_RDWR | O_CLOEXEC);
        reader_ = std::thread([reader] {
          char some[1024];
          [[maybe_unused]] const ssize_t n = ::read(reader, some, sizeof some);
          ::close(reader);
        });
        return reader >= 0;
      }
      case Setup::Folder: return QDir(d).mkdir("folder");
      case Setup::File: return writeFile(d + "/file.bmp");
      case Setup::JapaneseFolder: return QDir(d).mkdir("実験データ");
      case Setup::ReadOnlyFile: {
        if (!writeFile(d + "/locked.bmp")) return false;
        QFile::setPermissions(d + "/locked.bmp", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile probe(d + "/locked.bmp");
        return !probe.open(QIODevice::WriteOnly | QIODevice::Append);
      }
      case Setup::ClosedFolder: {
        if (!QDir(d).mkdir("closed")) return false;
        QFile::setPermissions(d + "/closed", QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QFile probe(d + "/closed/probe");
        if (!probe.open(QIODevice::WriteOnly)) return true;
        probe.remove();
        return false;
      }
    }
    return false;
  }

 private slots:
  void initTestCase() {
    // As the program does first thing; QTest reports SIGPIPE as a crash.
    yabane::ignoreWriteSignals();
    reports_ = std::make_unique<ReportLog>();
  }

  // A window that is not at its start values, so that a save that redrew
  // or reset anything would show.
  void init() {
    reports_->clear();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QRadioButton* stacked = form_->RadioGroup1->item(2);
    QTest::mouseClick(stacked, Qt::LeftButton, {}, QPoint(8, stacked->height() / 2));
    QTest::mouseClick(form_->RadioGroup2->item(2), Qt::LeftButton, {},
                      QPoint(8, form_->RadioGroup2->item(2)->height() / 2));
    form_->Edit1->setFocus();
    QTest::keyClick(form_->Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form_->Edit1, "200");
    QTest::keyClick(form_->SpinEdit1->editor(), Qt::Key_Up);
    QTest::keyClick(form_->SpinEdit2->editor(), Qt::Key_Down);
    QCOMPARE(reports_->texts, QStringList());
  }

  void cleanup() {
    form_.reset();
    QDir::setCurrent(QDir::tempPath());
    // Open again what a case closed, so the folder can go.
    QFile::setPermissions(dir_->filePath("closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dir_.reset();
  }

  void failureIsReportedAndChangesNothing_data() {
    QTest::addColumn<QString>("path");  // %1 is the temporary folder
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("message");
    const QString noFile = QStringLiteral("ファイル %1 を作成できません.");
    const QString shortWrite = QStringLiteral("ストリームへの書き込みエラー.");
    QTest::newRow("empty path") << "" << Setup::Nothing << noFile.arg("");
    QTest::newRow("missing folder") << "%1/missing/stimulus.bmp" << Setup::Nothing << noFile;
    QTest::newRow("missing folder, Japanese names")
        << "%1/存在しない/刺激.bmp" << Setup::Nothing << noFile;
    QTest::newRow("a folder") << "%1/folder" << Setup::Folder << noFile;
    QTest::newRow("a file where a folder should be") << "%1/file.bmp/x.bmp" << Setup::File << noFile;
    QTest::newRow("a name too long for the file system")
        << "%1/" + QString(300, 'n') + ".bmp" << Setup::Nothing << noFile;
    QTest::newRow("read-only file") << "%1/locked.bmp" << Setup::ReadOnlyFile << noFile;
    QTest::newRow("folder without write permission")
        << "%1/closed/stimulus.bmp" << Setup::ClosedFolder << noFile;
    QTest::newRow("a write that falls short") << "/dev/full" << Setup::Nothing << shortWrite;
    QTest::newRow("over a file, beyond the file-size limit")
        << "%1/old.bmp" << Setup::OldFileBeyondTheLimit << shortWrite;
    QTest::newRow("a new file beyond the file-size limit")
        << "%1/new.bmp" << Setup::NothingBeyondTheLimit << shortWrite;
    QTest::newRow("a FIFO without a reader") << "%1/fifo.bmp" << Setup::Fifo << noFile;
    QTest::newRow("a FIFO whose reader leaves") << "%1/fifo.bmp" << Setup::FifoWhoseReaderLeaves << shortWrite;
  }
  void failureIsReportedAndChangesNothing() {
    QFETCH(QString, path);
    QFETCH(Setup, setup);
    QFETCH(QString, message);
    path = inDir(path);
    if (!prepare(setup))
      QSKIP("permissions do not stop this process (running as root); run as another user");
    typePath(form_->Edit3, path);
    QCOMPARE(form_->Edit3->text(), path);
    const WindowState before = stateOf(*form_);
    const QStringList disk = listing(dir_->path());

    const bool limited = setup == Setup::NothingBeyondTheLimit || setup == Setup::OldFileBeyondTheLimit;
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit limit{102400, unlimited.rlim_max};
    if (limited) ::setrlimit(RLIMIT_FSIZE, &limit);
    // A save that waited (for a FIFO's reader, say) would hang the test:
    // the alarm ends it instead.
    ::alarm(30);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    ::alarm(0);
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    if (reader_.joinable()) reader_.join();

    QCOMPARE(reports_->texts, QStringList{message.contains("%1") ? message.arg(path) : message});
    QCOMPARE(reports_->titles, QStringList{QStringLiteral("save_failure_test")});
    // The click's focus stays; a good save would have moved it on.
    QCOMPARE(QApplication::focusWidget(), form_->Button3);
    const WindowState after = stateOf(*form_);
    QVERIFY(after.image1 == before.image1);
    QVERIFY(after.image2 == before.image2);
    QCOMPARE(after.texts, before.texts);
    QCOMPARE(after.items, before.items);
    QCOMPARE(after.drawings, before.drawings);
    // No file made, no folder made, the bytes of a file that was there as
    // they were, a FIFO still a FIFO, no temporary left.
    QCOMPARE(listing(dir_->path()), disk);
  }

  // A file system that fills up part-way, of its own in the namespace of a
  // child of this test: the file there keeps its bytes, nothing is left
  // beside it, and the window goes on. The child checks before its
  // namespace goes.
  void aFullFileSystemLeavesTheFileAsItWas() {
    const QString folder = dir_->filePath(QStringLiteral("small")), path = folder + "/old.bmp";
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("small")));
    typePath(form_->Edit3, path);
    const WindowState before = stateOf(*form_);
    const yabane::testing_io::ChildEnd end = yabane::testing_io::inChild([&] {
      if (!yabane::testing_io::mountSmallFileSystem(folder.toStdString(), "size=256k"))
        return yabane::testing_io::noNamespace;
      QFile old(path);
      if (!old.open(QIODevice::WriteOnly) || old.write(QByteArray(100000, 'o')) != 100000) return 2;
      old.close();
      const QStringList disk = listing(folder);
      QTest::mouseClick(form_->Button3, Qt::LeftButton);
      const WindowState after = stateOf(*form_);
      const bool ok = reports_->texts == QStringList{QStringLiteral("ストリームへの書き込みエラー.")} &&
                      listing(folder) == disk && QApplication::focusWidget() == form_->Button3 &&
                      after.image1 == before.image1 && after.texts == before.texts;
      if (!ok) std::fprintf(stderr, "child: %s\n", qPrintable(reports_->texts.join(" / ")));
      return ok ? 0 : 1;
    });
    if (end.exited(yabane::testing_io::noNamespace)) QSKIP("no user namespaces here to mount a small file system");
    QVERIFY2(end.exited(0), end.describe().c_str());
  }

  void japaneseNamesAreWrittenAsTyped_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("written");  // relative to the temporary folder
    QTest::newRow("file name") << "%1/刺激テスト.bmp" << Setup::Nothing << "刺激テスト.bmp";
    QTest::newRow("folder and file name")
        << "%1/実験データ/刺激テスト.bmp" << Setup::JapaneseFolder << "実験データ/刺激テスト.bmp";
    QTest::newRow("relative, with a full-width blank")
        << "刺激　テスト.bmp" << Setup::Nothing << "刺激　テスト.bmp";
  }
  void japaneseNamesAreWrittenAsTyped() {
    QFETCH(QString, path);
    QFETCH(Setup, setup);
    QFETCH(QString, written);
    path = inDir(path);
    QVERIFY(prepare(setup));
    typePath(form_->Edit3, path);
    QCOMPARE(form_->Edit3->text(), path);
    const WindowState before = stateOf(*form_);

    QTest::mouseClick(form_->Button3, Qt::LeftButton);

    QCOMPARE(reports_->texts, QStringList());
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    const WindowState after = stateOf(*form_);
    QVERIFY(after.image1 == before.image1);
    QVERIFY(after.image2 == before.image2);
    QCOMPARE(after.texts, before.texts);
    QCOMPARE(after.items, before.items);
    QCOMPARE(after.drawings, before.drawings);

    // The one file there is, under the name typed, holding the BMP of the
    // test image.
    QStringList files;
    for (QDirIterator it(dir_->path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      files << QDir(dir_->path()).relativeFilePath(it.next());
    QCOMPARE(files, QStringList{written});
    QFile saved(dir_->filePath(written));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const std::vector<std::uint8_t> expected = yabane::encodeBmp(*form_->Image1->Picture.raster());
    QCOMPARE(std::size_t(bytes.size()), expected.size());
    QVERIFY(std::equal(expected.begin(), expected.end(), bytes.begin(),
                       [](std::uint8_t a, char b) { return a == std::uint8_t(b); }));
    // The stacked figure with its blue shafts, not the start picture.
    QVERIFY(after.image1 != referenceDrawing([](yabane::FormModel&) {}).image1);
  }

  // A path is used as typed whatever its length: an edit box has no length
  // limit, and the report names the whole path.
  void aLongPathIsUsedWhole() {
    const QString path = dir_->path() + "/" + QString(40000, 'n');
    QApplication::clipboard()->setText(path);
    form_->Edit3->setFocus();
    QTest::keyClick(form_->Edit3, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form_->Edit3, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form_->Edit3->text().size(), path.size());
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(reports_->texts, QStringList{QStringLiteral("ファイル %1 を作成できません.").arg(path)});
  }
};

// As the program's main() builds it: the application object that takes no
// toolkit option (QTest reads its own arguments). The write signals are
// ignored in initTestCase, after QTest has set its own handlers.
int main(int argc, char** argv) {
  yabane::TApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  SaveFailureTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "save_failure_test.moc"
