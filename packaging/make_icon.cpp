// make_icon DRAWING.bmp DIR SIZE...: the program's icon at build time, from
// the drawing that yabane-render makes with the start values. Writes
// DIR/hicolor/<N>x<N>/apps/yabane.png for each SIZE and
// DIR/hicolor/scalable/apps/yabane.svg. The same drawing gives the same files.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "icon.h"

namespace {

// Returns EXIT_FAILURE so that main can pass the result straight back.
int fail(const QString& text) {
  std::fprintf(stderr, "make_icon: %s\n", qUtf8Printable(text));
  return EXIT_FAILURE;
}

// Truncate removes any longer old file. The call succeeds only if open, a full write and flush all
// succeed.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
         file.flush();
}

}  // namespace

int main(int argc, char** argv) {
  // Four arguments at least, so there is always one size.
  if (argc < 4) return fail("usage: make_icon DRAWING.bmp DIR SIZE...");
  const QImage drawing(QString::fromLocal8Bit(argv[1]));
  if (drawing.isNull()) return fail("cannot read " + QString::fromLocal8Bit(argv[1]));
  const QImage square = yabane::icon::figureSquare(drawing);
  if (square.isNull()) return fail(QString::fromLocal8Bit(argv[1]) + " is all white");

  const QDir themes(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/hicolor"));
  for (int i = 3; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLatin1(argv[i]).toInt(&ok);
    // Zero, negative and non-numeric sizes stop the run before any later size is written.
    if (!ok || size < 1) return fail("bad size " + QString::fromLocal8Bit(argv[i]));
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    // The square has equal sides, so ignoring the aspect ratio does not distort it.
    const QImage scaled = square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // mkpath creates the nested size folder, and a failure of either step is reported with the
    // PNG's path.
    if (!themes.mkpath(folder) || !scaled.save(themes.filePath(folder + "/yabane.png"), "PNG")) {
      return fail("cannot write " + themes.filePath(folder + "/yabane.png"));
    }
  }
  // The SVG comes from the unscaled square, so each of its rectangles is a whole source pixel.
  if (!themes.mkpath(QStringLiteral("scalable/apps")) ||
      !writeFile(themes.filePath(QStringLiteral("scalable/apps/yabane.svg")),
                 yabane::icon::svgOf(square))) {
    return fail("cannot write " + themes.filePath(QStringLiteral("scalable/apps/yabane.svg")));
  }
  return EXIT_SUCCESS;
}
