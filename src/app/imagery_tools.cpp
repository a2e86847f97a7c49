// The satellite imagery imports on "Page4": the LISS-II box Boxirs2 and the LISS-III box Boxirs3,
// each with its two file names, a gauge and a Convert button.
//
// An import runs on the user-interface thread, as every tool here does; the gauge repaints the
// windows each time it moves (the host's repaint paints without taking user input), so the user
// sees progress and cannot start a second run meanwhile.

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "app_context.h"
#include "gps_page.h"
#include "imagery/liss_three.h"
#include "imagery/liss_two.h"
#include "picture_box.h"
#include "platform/gauge.h"
#include "qimage_canvas.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "util/text.h"

namespace parvell::gui {

namespace {

// A box's gauge as the imports see it.
class BarGauge final : public Gauge {
 public:
  BarGauge(QProgressBar* bar, Host& host) : bar_(bar), host_(host) {}
  void setProgress(int percent) override {
    bar_->setValue(clampProgress(percent));
    host_.repaint();
  }

 private:
  QProgressBar* bar_;
  Host& host_;
};

struct ImageryBox {
  QGroupBox* box = nullptr;
  QLineEdit* imagery = nullptr;
  QLineEdit* leader = nullptr;
  QProgressBar* gauge = nullptr;
  QPushButton* convert = nullptr;
};

struct BoxDesign {
  QLatin1StringView box;
  int top;
  const char* imagery;
  const char* leader;
  const char* gauge;
  const char* label;
  const char* convert;
  const char* imageryText;
  const char* leaderText;
};

QString latin1(const char* text) { return QString::fromLatin1(text); }

// A file name as typed: its first 255 characters, blanks removed at both ends.
std::string fileName(const QLineEdit* field) { return trimBlanks(str255(fileNameFromQt(field->text()))); }

QLineEdit* makeNameField(QGroupBox* box, const char* name, const char* text, int top) {
  auto* e = makeField(box, latin1(name), latin1(text));
  e->setGeometry(24, top, 257, 30);
  e->setFont(pixelFont(QStringLiteral("Courier New"), 19, true));
  e->setStyleSheet(QStringLiteral("color: navy;"));
  return e;
}

// One import's box in its design place, hidden until its menu entry shows it, with its controls.
ImageryBox makeImportBox(QWidget* page, const BoxDesign& d) {
  ImageryBox out;
  QGroupBox* box = out.box = makeBox(page, d.box);
  box->setGeometry(32, d.top, 329, 185);
  box->setStyleSheet(QStringLiteral("QGroupBox#%1 { background: silver; }").arg(d.box));
  box->hide();

  out.imagery = makeNameField(box, d.imagery, d.imageryText, 40);
  out.leader = makeNameField(box, d.leader, d.leaderText, 80);

  // Black on white, the percentage written across the bar (white where the bar has reached).
  out.gauge = new QProgressBar(box);
  out.gauge->setObjectName(latin1(d.gauge));
  out.gauge->setGeometry(79, 128, 141, 13);
  out.gauge->setOrientation(Qt::Horizontal);
  out.gauge->setRange(0, 100);
  out.gauge->setValue(0);
  out.gauge->setTextVisible(true);
  out.gauge->setAlignment(Qt::AlignCenter);
  QPalette pal = out.gauge->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::Highlight, Qt::black);
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::HighlightedText, Qt::white);
  out.gauge->setPalette(pal);

  auto* label = makeLabel(box, latin1(d.label), QStringLiteral("..."));
  label->setGeometry(76, 144, 15, 24);
  QFont lf = label->font();
  lf.setPixelSize(19);
  label->setFont(lf);
  label->setStyleSheet(QStringLiteral("color: blue;"));

  out.convert = makeButton(box, latin1(d.convert), QStringLiteral("Convert"));
  out.convert->setGeometry(188, 148, 85, 25);
  return out;
}

void enableEntry(AppContext& ctx, QLatin1StringView name) { requireChild<QAction>(ctx.scr, name)->setEnabled(true); }

}  // namespace

void installImageryPage(AppContext& ctx) {
  QWidget* page4 = requirePage(ctx.tnb, kPage4);
  const ImageryBox irs2 = makeImportBox(page4, {kBoxirs2, 56, "edirs2a", "edirs2b", "Gaugeirs2", "Lblirs2prog",
                                                "Butirs2", kLissTwoImagery, kLissTwoLeader});
  const ImageryBox irs3 = makeImportBox(page4, {kBoxirs3, 272, "edirs3a", "edirs3b", "Gaugeirs3", "Label33", "Butirs3",
                                                kLissThreeImagery, kLissThreeLeader});

  const auto Butirs2Click = [&ctx, irs2] {
    ctx.run([&] {
      BarGauge gauge(irs2.gauge, ctx.host);
      importLissTwo(ctx.state, ctx.host, gauge, fileName(irs2.imagery), fileName(irs2.leader));
      irs2.box->hide();
      ctx.switchPage(ctx.tnb, kPage1);
    });
  };
  QObject::connect(irs2.convert, &QPushButton::clicked, Butirs2Click);
  const auto Butirs3Click = [&ctx, irs3] {
    ctx.run([&] {
      BarGauge gauge(irs3.gauge, ctx.host);
      // The import closes with a picture on the GPS page's image, seen when that page is next shown.
      PictureBox* img = ctx.gpsPage != nullptr ? ctx.gpsPage->image() : nullptr;
      std::unique_ptr<QImageCanvas> canvas;
      PictureTarget picture;
      if (img) {
        QImage& image = img->image();
        canvas = std::make_unique<QImageCanvas>(image, img);
        picture = {canvas.get(), image.width(), image.height()};
      }
      convertLissThree(ctx.state, ctx.host, gauge, fileName(irs3.imagery), fileName(irs3.leader), picture);
      irs3.box->hide();
      ctx.switchPage(ctx.tnb, kPage1);
    });
  };
  QObject::connect(irs3.convert, &QPushButton::clicked, Butirs3Click);
  enableEntry(ctx, kLis2Idri321);
  enableEntry(ctx, kLis3idri321);
}

}  // namespace parvell::gui
