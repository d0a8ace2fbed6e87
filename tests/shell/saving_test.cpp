// Saving the test image: the file's bytes, the path as typed, where the
// focus goes, and what a save over something already there leaves. The
// failures are in save_failure_test.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "bmp.h"
#include "form.h"
#include "reference.h"
#include "report_log.h"

namespace {

// What is there before a save over it.
enum class Before { FileWithItsMode, LinkToAFile, LinkToNothingYet, FileInAClosedFolder };

// lstat describes a symbolic link itself rather than the file it names. If the call fails, the
// zero-initialised struct is returned, so st_ino and st_mode read 0.
struct stat statOf(const QString& path) {
  struct stat st {};
  ::lstat(qPrintable(path), &st);
  return st;
}

}  // namespace

// Registers Before with the meta-type system, so that QTest::addColumn<Before> and QFETCH can
// carry it.
Q_DECLARE_METATYPE(Before)

class SavingTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ReportLog> reports_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TForm1> form_;
  // Kept so that cleanup can go back to it after a test has made the temporary folder current.
  QString startDir_;

  // Ctrl+A selects the whole text of Edit3, so the typed path (or Delete, for an empty one)
  // replaces whatever was there. The box is checked to hold exactly the path before Button3 is
  // clicked.
  void save(const QString& path) {
    form_->Edit3->setFocus();
    QTest::keyClick(form_->Edit3, Qt::Key_A, Qt::ControlModifier);
    if (path.isEmpty()) QTest::keyClick(form_->Edit3, Qt::Key_Delete);
    else QTest::keyClicks(form_->Edit3, path);
    QCOMPARE(form_->Edit3->text(), path);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    reports_ = std::make_unique<ReportLog>();
    startDir_ = QDir::currentPath();
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    reports_->clear();
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  // The current folder is restored before dir_ is removed, so the process is never left inside a
  // deleted folder.
  void cleanup() {
    QDir::setCurrent(startDir_);
    form_.reset();
    dir_.reset();
  }

  // With every setting at its default: a 24-bit BMP of the red-shafted
  // inward figure, whatever the name and whatever was there before.
  void savesTheTestImageUnderThePathAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");  // relative to the temporary folder
    QTest::addColumn<QByteArray>("before");
    // "%1" is filled in with the temporary folder's path. Rows without it are relative and land
    // there because the test makes that folder current.
    QTest::newRow("absolute") << "%1/stimulus.bmp" << "stimulus.bmp" << QByteArray();
    QTest::newRow("relative to the current folder") << "rel.bmp" << "rel.bmp" << QByteArray();
    QTest::newRow("another extension") << "%1/out.png" << "out.png" << QByteArray();
    QTest::newRow("no extension") << "%1/plain" << "plain" << QByteArray();
    // 600000 bytes is more than the 480054 of the image, so the size check also proves the old
    // file was cut short, not overwritten only at its start.
    QTest::newRow("an existing file is replaced") << "%1/old.bmp" << "old.bmp"
                                                  << QByteArray(600000, 'x');
  }
  void savesTheTestImageUnderThePathAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, before);
    QDir::setCurrent(dir_->path());
    const QString file = dir_->filePath(written);
    if (!before.isEmpty()) {
      QFile old(file);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write(before);
    }
    // Taken before the save and compared after it, to show that saving does not redraw Image1.
    const Pixels shown = pixelsOf(form_->Image1);
    save(typed.contains(QLatin1String("%1")) ? typed.arg(dir_->path()) : typed);
    QCOMPARE(reports_->texts, QStringList());
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    QVERIFY(pixelsOf(form_->Image1) == shown);

    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // 480054 = a 54-byte header + 400 rows × 1200 bytes. Each row is 400 pixels × 3 bytes, already
    // a multiple of 4, so there is no row padding.
    QCOMPARE(bytes.size(), 480054);
    // 38 bytes from the hex plus 16 zero bytes make the 54 compared.
    const QByteArray header =
        QByteArray::fromHex("424D365307000000000036000000280000009001000090010000010018000000000000530700") +
        QByteArray(16, '\0');
    // Compared as spaced hex, so a mismatch prints byte by byte.
    QCOMPARE(bytes.left(54).toHex(' '), header.toHex(' '));
    // Rows are stored bottom-up: screen row y is file row 399 − y, and pixel x starts 3·x bytes
    // into it. For example, at(0, 399) reads offset 54.
    const auto at = [&](int x, int y) { return bytes.mid(54 + (399 - y) * 1200 + 3 * x, 3); };
    const QByteArray red = QByteArray::fromHex("0000FF");
    const QByteArray black = QByteArray::fromHex("000000");
    // The red interior spans x 125–272 and y 175–222. The loops that follow check the one-pixel
    // black frame around it, at x 124 and 273 and at y 174 and 223.
    for (int y = 175; y <= 222; ++y)
      for (int x = 125; x <= 272; ++x) QCOMPARE(at(x, y), red);
    for (int y = 174; y <= 223; ++y) {
      QCOMPARE(at(124, y), black);
      QCOMPARE(at(273, y), black);
    }
    for (int x = 124; x <= 273; ++x) {
      QCOMPARE(at(x, 174), black);
      QCOMPARE(at(x, 223), black);
    }
    // This is pixel 124,223 read by raw offset: 211626 = 54 + 176 × 1200 + 3 × 124. It checks the
    // arithmetic of at as well.
    QCOMPARE(bytes.mid(211626, 3), black);
    // Every other pixel as the screen shows it.
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) {
        const std::uint32_t p = shown[static_cast<std::size_t>(y) * 400 + x];
        // The bytes are taken from bits 16–23, 8–15 and 0–7 of the shown pixel, in the file's
        // order.
        const char bgr[3] = {char(p >> 16), char(p >> 8), char(p)};
        // QFAIL at the first mismatch names the pixel, instead of running 160000 comparisons.
        if (at(x, y) != QByteArray(bgr, 3)) QFAIL(qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
      }
  }

  void savesTheImageAsItIsNow() {
    // The fourth item of RadioGroup1 is clicked 8 pixels in from its left edge, at mid-height.
    QTest::mouseClick(form_->RadioGroup1->item(3), Qt::LeftButton, {},
                      QPoint(8, form_->RadioGroup1->item(3)->height() / 2));
    const QString file = dir_->filePath(QStringLiteral("brentano.bmp"));
    save(file);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    std::vector<std::uint8_t> bytes;
    const QByteArray all = saved.readAll();
    bytes.assign(all.begin(), all.end());
    QVERIFY(yabane::decodeBmp(bytes) == pixelsOf(form_->Image1));
    // The image must differ from the default reference drawing, so the match above shows the
    // current drawing was saved, not the start image.
    QVERIFY(pixelsOf(form_->Image1) != referenceDrawing([](yabane::FormModel&) {}).image1);
  }

  // A save over what is there: a file keeps its permission bits; a link
  // stays as it was and the file it names gets the image; a writable file
  // in a folder that takes no new file is written in place, the same file.
  // Nothing is left beside the file.
  void replacesWhatIsThere_data() {
    QTest::addColumn<Before>("before");
    QTest::addColumn<QString>("typed");  // relative to the temporary folder
    QTest::addColumn<QString>("file");   // the file that gets the image
    QTest::newRow("a file, mode 640") << Before::FileWithItsMode << "old.bmp" << "old.bmp";
    QTest::newRow("a link to a file") << Before::LinkToAFile << "link.bmp" << "data/real.bmp";
    QTest::newRow("a link to nothing yet") << Before::LinkToNothingYet << "link.bmp" << "data/real.bmp";
    QTest::newRow("a file in a folder that takes no new file")
        << Before::FileInAClosedFolder << "closed/old.bmp" << "closed/old.bmp";
  }
  void replacesWhatIsThere() {
    QFETCH(Before, before);
    QFETCH(QString, typed);
    QFETCH(QString, file);
    const QDir dir(dir_->path());
    const QString path = dir.filePath(file);
    QVERIFY(dir.mkpath(QFileInfo(path).path()));
    // For LinkToNothingYet no file is written, so the link names a target that does not exist yet.
    if (before != Before::LinkToNothingYet) {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write(QByteArray(600000, 'o'));
    }
    // 0666 leaves the file writable by any user, including the one the save runs as when the test
    // is root.
    const mode_t mode = before == Before::FileInAClosedFolder ? 0666 : 0640;
    // The chmod is expected to fail for LinkToNothingYet, since nothing exists at path.
    QCOMPARE(::chmod(qPrintable(path), mode), before == Before::LinkToNothingYet ? -1 : 0);
    // The link's target is relative, resolved against the link's own folder, the temporary one.
    if (before == Before::LinkToAFile || before == Before::LinkToNothingYet)
      QVERIFY(QFile::link(QStringLiteral("data/real.bmp"), dir.filePath(typed)));
    // Root writes anywhere, so for the closed folder it saves as nobody.
    const bool asNobody = before == Before::FileInAClosedFolder && ::geteuid() == 0;
    if (before == Before::FileInAClosedFolder) {
      QCOMPARE(::chmod(qPrintable(dir_->path()), 0755), 0);
      // Run as nobody, the folder can stay 0755, because nobody is not its owner. Otherwise 0555
      // takes away the owner's write bit.
      QCOMPARE(::chmod(qPrintable(dir.filePath("closed")), asNobody ? 0755 : 0555), 0);
    }
    // Recorded before the save, so the closed-folder row can prove the same file was written in
    // place.
    const ino_t inode = statOf(path).st_ino;

    if (asNobody) QCOMPARE(::seteuid(65534), 0);
    save(dir.filePath(typed));
    // The effective user is switched back before the folder is reopened and before any checks.
    if (asNobody) QCOMPARE(::seteuid(0), 0);
    ::chmod(qPrintable(dir.filePath("closed")), 0755);

    QCOMPARE(reports_->texts, QStringList());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const std::vector<std::uint8_t> expected = yabane::encodeBmp(*form_->Image1->Picture.raster());
    QVERIFY(bytes.size() == qsizetype(expected.size()) && std::equal(expected.begin(), expected.end(), bytes.begin(),
                       [](std::uint8_t a, char b) { return a == std::uint8_t(b); }));
    // Masking with 07777 drops the file-type bits. For a link row, path is the target, which must
    // keep 0640.
    if (before != Before::LinkToNothingYet) QCOMPARE(statOf(path).st_mode & 07777, mode);
    if (before == Before::FileInAClosedFolder) QCOMPARE(statOf(path).st_ino, inode);
    if (typed != file) QCOMPARE(QFile::symLinkTarget(dir.filePath(typed)), path);
    QStringList entries;
    // Hidden and system entries are listed too, so a leftover temporary file beside the target
    // would show.
    for (QDirIterator it(dir_->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();)
      entries << dir.relativeFilePath(it.next());
    entries.sort();
    // For example, a link row wants link.bmp, data and data/real.bmp. "." drops out when the file
    // sits at the top, and duplicates drop out when typed equals file.
    QStringList want{typed, file, QFileInfo(file).path()};
    want.removeAll(QStringLiteral("."));
    want.removeDuplicates();
    want.sort();
    QCOMPARE(entries, want);
  }
};

// Builds main(), which creates the application and runs each private slot, with init and cleanup
// around every test function.
QTEST_MAIN(SavingTest)
#include "saving_test.moc"
