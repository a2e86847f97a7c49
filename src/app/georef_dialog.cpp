/*
 * Ties a scanned map sheet to the ground by its four corners and writes it out georeferenced.
 * Opening a scan puts a reduced picture in the scene, then either drops markers on the detected
 * corners or arms onPlace so that clicks supply them. Markers live in picture pixels while
 * corners() and the plans use scan pixels; scale_ converts between the two. Marker moves and edits
 * of code, series or output lead to cornersChanged(), which refits through currentPlan() and
 * updates the labels. Saving hands a plan from currentPlan() to writeGeoref() on the GUI thread.
 */
#include "georef_dialog.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "app_context.h"
#include "export_dialog.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "util/numbers.h"

namespace parvell::gui {

namespace {

// The longer side of the picture the dialog shows: enough to place a corner to a pixel of it
// when zoomed, a few megabytes however large the scan.
constexpr int kPreviewSide = 1600;
// Clockwise from north-west. The same index selects the marker in markers_, the point in corners()
// and the point in NeatlineCorners, so the order must not change in one place alone.
constexpr const char* kCornerNames[] = {"NW", "NE", "SE", "SW"};

// A corner's marker: a ring of the same size at every zoom, dragged with the mouse.
class Marker final : public QGraphicsEllipseItem {
 public:
  // The rectangle is centred on the item's origin, so pos() is the corner itself and not the edge
  // of the ring.
  Marker(int corner, std::function<void()> moved) : QGraphicsEllipseItem(-8, -8, 16, 16), moved_(std::move(moved)) {
    setPen(QPen(QColor(220, 20, 60), 2));
    setBrush(QBrush(QColor(220, 20, 60, 60)));
    // Without ItemSendsGeometryChanges Qt would not report position changes to itemChange(), and
    // dragging would leave the residual stale.
    setFlags(ItemIsMovable | ItemSendsGeometryChanges | ItemIgnoresTransformations);
    setZValue(1);
    auto* label = new QGraphicsSimpleTextItem(QString::fromLatin1(kCornerNames[corner]), this);
    label->setBrush(QColor(220, 20, 60));
    label->setPos(9, -20);
  }

 protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override {
    // The "has changed" notice is used because the callback reads pos() through corners(); at
    // ItemPositionChange that would still be the old position.
    if (change == ItemPositionHasChanged && moved_) moved_();
    return QGraphicsEllipseItem::itemChange(change, value);
  }

 private:
  std::function<void()> moved_;
};

// The warp's gauge: the bar moves and the dialog keeps answering, Cancel among its buttons (the
// others are disabled meanwhile).
class DialogGauge final : public Gauge {
 public:
  explicit DialogGauge(QProgressBar* bar) : bar_(bar) {}
  void setProgress(int percent) override {
    bar_->setValue(clampProgress(percent));
    // writeGeoref() holds the GUI thread, so a click on Cancel is delivered from here: it runs
    // ButgeorefcancelClick(), which sets the flag writeGeoref() was given a pointer to.
    QCoreApplication::processEvents();
  }

 private:
  QProgressBar* bar_;
};

QString number(double x, int decimals) { return QString::fromStdString(formatReal(0, decimals, x)); }

}  // namespace

ScanView::ScanView(QWidget* parent) : QGraphicsView(parent) {
  setDragMode(ScrollHandDrag);
  // Zooming keeps the scene point under the cursor in place, so a corner can be approached with
  // the wheel alone.
  setTransformationAnchor(AnchorUnderMouse);
  setRenderHint(QPainter::SmoothPixmapTransform);
  setBackgroundBrush(QColor(96, 96, 96));
}

void ScanView::zoomBy(double factor) { scale(factor, factor); }

void ScanView::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch is 120 units and gives a factor of 1.25; two give 1.5625 and one backwards
  // gives 0.8. Being a power, equal turns in and out cancel, and finer wheels get a proportionate
  // step, 60 units giving about 1.118.
  zoomBy(std::pow(1.25, event->angleDelta().y() / 120.0));
  event->accept();
}

// While onPlace is set, a left press goes to it and never reaches the base class, so neither
// panning nor dragging a marker starts until the last corner is placed.
void ScanView::mousePressEvent(QMouseEvent* event) {
  if (onPlace && event->button() == Qt::LeftButton) {
    onPlace(mapToScene(event->position().toPoint()));
    event->accept();
    return;
  }
  QGraphicsView::mousePressEvent(event);
}

GeorefDialog::GeorefDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("Georef"));
  setWindowTitle(QStringLiteral("Georeference a scan"));

  scan_ = named(new QLineEdit(this), "edGeorefScan");
  scan_->setPlaceholderText(QStringLiteral("A scanned sheet: TIFF, JPEG or PNG"));
  browse_ = makeButton(this, QStringLiteral("Butgeorefbrowse"), QStringLiteral("B&rowse..."));
  open_ = makeButton(this, QStringLiteral("Butgeorefopen"), QStringLiteral("&Open"));
  code_ = named(new QLineEdit(this), "edGeorefCode");
  code_->setPlaceholderText(QStringLiteral("58A/1 or C43E1"));
  code_->setMaxLength(32);
  series_ = named(new QComboBox(this), "cbGeorefSeries");
  // The data -1 stands for no chosen series; currentPlan() turns any negative value into an empty
  // optional.
  series_->addItem(QStringLiteral("as the code says"), -1);
  series_->addItem(QStringLiteral("Open Series (WGS 84)"), static_cast<int>(SheetSeries::Osm));
  series_->addItem(QStringLiteral("old series (Kalianpur 1975)"), static_cast<int>(SheetSeries::Old));
  crs_ = named(new QComboBox(this), "cbGeorefCrs");
  crs_->addItem(QStringLiteral("WGS 84 longitude/latitude"), static_cast<int>(GeorefCrs::LonLat));
  crs_->addItem(QStringLiteral("UTM zone of the sheet (WGS 84)"), static_cast<int>(GeorefCrs::Utm));
  // A view does not own its scene, so the dialog is made its parent.
  scene_ = new QGraphicsScene(this);
  view_ = named(new ScanView(this), "GeorefView");
  view_->setScene(scene_);
  view_->setMinimumSize(640, 480);
  cornersLabel_ = named(new QLabel(this), "LblGeorefCorners");
  cornersLabel_->setWordWrap(true);
  residual_ = named(new QLabel(this), "LblGeorefResidual");
  residual_->setWordWrap(true);
  gauge_ = named(new QProgressBar(this), "GaugeGeoref");
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  save_ = makeButton(this, QStringLiteral("Butgeorefsave"), QStringLiteral("&Save as..."));
  save_->setEnabled(false);
  cancel_ = makeButton(this, QStringLiteral("Butgeorefcancel"), QStringLiteral("Cancel"));
  cancel_->setEnabled(false);
  close_ = makeButton(this, QStringLiteral("Butgeorefclose"), QStringLiteral("&Close"));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Scan:"), this), 0, 0);
  grid->addWidget(scan_, 0, 1);
  grid->addWidget(browse_, 0, 2);
  grid->addWidget(open_, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Sheet:"), this), 1, 0);
  auto* sheetRow = new QHBoxLayout;
  sheetRow->addWidget(code_);
  sheetRow->addWidget(series_);
  sheetRow->addWidget(new QLabel(QStringLiteral("Output on:"), this));
  sheetRow->addWidget(crs_);
  grid->addLayout(sheetRow, 1, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(gauge_, 1);
  buttons->addWidget(save_);
  buttons->addWidget(cancel_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(view_, 1);
  layout->addWidget(cornersLabel_);
  layout->addWidget(residual_);
  layout->addLayout(buttons);

  connect(browse_, &QPushButton::clicked, this, [this] { ButgeorefbrowseClick(); });
  connect(open_, &QPushButton::clicked, this, [this] { ButgeorefopenClick(); });
  connect(scan_, &QLineEdit::returnPressed, this, [this] { ButgeorefopenClick(); });
  connect(save_, &QPushButton::clicked, this, [this] { ButgeorefsaveClick(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { ButgeorefcancelClick(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  connect(code_, &QLineEdit::textChanged, this, [this] { cornersChanged(); });
  connect(series_, &QComboBox::currentIndexChanged, this, [this] { cornersChanged(); });
  connect(crs_, &QComboBox::currentIndexChanged, this, [this] { cornersChanged(); });
  // Sets the first prompt and the state of Save; it reads the labels, fields and buttons, so it
  // has to come after they are made.
  cornersChanged();
}

void GeorefDialog::ButgeorefbrowseClick() {
  const QString chosen = QFileDialog::getOpenFileName(
      this, QStringLiteral("Scanned sheet"), fileNameToQt(ctx_.state.workFolder),
      QStringLiteral("Scans (*.tif *.tiff *.jpg *.jpeg *.png);;All files (*)"));
  if (chosen.isEmpty()) return;
  scan_->setText(QDir::toNativeSeparators(chosen));
  ButgeorefopenClick();
}

// Drops the previous scan before loading the next, so an empty name ends with no picture, no
// markers and the prompt to choose a scan. Deleting a graphics item also takes it out of its
// scene; the pointers are cleared because placeCorner() and corners() read null as "not placed".
void GeorefDialog::ButgeorefopenClick() {
  for (QGraphicsEllipseItem*& m : markers_) {
    delete m;
    m = nullptr;
  }
  if (picture_) {
    delete picture_;
    picture_ = nullptr;
  }
  scanName_.clear();
  view_->onPlace = nullptr;
  ctx_.run([&] {
    const std::string name = fileNameFromQt(scan_->text().trimmed());
    if (name.empty()) {
      ctx_.host.information("Choose a scan");
      return;
    }
    ScanFile scan(name);
    const ScanPreview preview = scanPreview(scan, kPreviewSide);
    // The line length is passed because the grey rows are packed, one byte a pixel; QImage would
    // otherwise expect rows padded to four bytes. The image only borrows the preview's buffer,
    // hence the copy before that buffer goes out of scope.
    QImage image(preview.grey.data(), preview.pixels, preview.lines, preview.pixels, QImage::Format_Grayscale8);
    picture_ = scene_->addPixmap(QPixmap::fromImage(image.copy()));
    scene_->setSceneRect(picture_->boundingRect());
    // Must be set before any corner is placed, since placeCorner() divides by it. A scan 8000
    // pixels wide shown 1600 wide gives 5, so a scan x of 1000 lands at 200 in the picture.
    scale_ = static_cast<double>(preview.scanPixels) / preview.pixels;
    scanName_ = name;
    view_->resetTransform();
    view_->fitInView(picture_, Qt::KeepAspectRatio);
    if (const std::optional<NeatlineCorners> found = findNeatline(scan)) {
      for (int i = 0; i < 4; ++i) placeCorner(i, (*found)[static_cast<std::size_t>(i)]);
    }
  });
  // Without a frame found, the corners are clicked in, north-west first.
  if (!scanName_.empty() && !markers_[3]) {
    // Each click fills the first empty slot, so corners always arrive in index order and a fourth
    // marker means all four are there. The click comes in picture pixels and is scaled up because
    // placeCorner() takes scan pixels.
    view_->onPlace = [this](QPointF p) {
      for (int i = 0; i < 4; ++i) {
        if (!markers_[static_cast<std::size_t>(i)]) {
          placeCorner(i, {p.x() * scale_, p.y() * scale_});
          break;
        }
      }
      // Clearing onPlace destroys the closure now running, so this has to stay the last statement:
      // nothing captured may be used after it.
      if (markers_[3]) view_->onPlace = nullptr;
    };
  }
  cornersChanged();
}

// Creates the marker on first use, after which the scene owns it, and otherwise moves the existing
// one.
void GeorefDialog::placeCorner(int corner, PixelPoint p) {
  auto*& m = markers_[static_cast<std::size_t>(corner)];
  if (!m) {
    m = new Marker(corner, [this] { cornersChanged(); });
    scene_->addItem(m);
  }
  // setPos() would call cornersChanged() through the marker's callback; the flag silences that, so
  // the labels and the fit are worked out once, below.
  moving_ = true;
  m->setPos(p.x / scale_, p.y / scale_);
  moving_ = false;
  cornersChanged();
}

// A corner without a marker is ignored, so this cannot fill the slots out of order.
void GeorefDialog::moveCorner(int corner, PixelPoint p) {
  if (markers_[static_cast<std::size_t>(corner)]) placeCorner(corner, p);
}

std::array<std::optional<PixelPoint>, 4> GeorefDialog::corners() const {
  std::array<std::optional<PixelPoint>, 4> c;
  for (std::size_t i = 0; i < 4; ++i) {
    if (markers_[i]) c[i] = PixelPoint{markers_[i]->pos().x() * scale_, markers_[i]->pos().y() * scale_};
  }
  return c;
}

// Gives the plan for the corners as they stand, or nothing while one is missing. The cached plan_
// keeps the corners it was first made with; only the returned copy carries the current pixels and
// fit.
std::optional<GeorefPlan> GeorefDialog::currentPlan() {
  const std::array<std::optional<PixelPoint>, 4> c = corners();
  NeatlineCorners placed;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!c[i]) return std::nullopt;
    placed[i] = *c[i];
  }
  const int series = series_->currentData().toInt();
  // The sheet's corners are shifted once for a code, series and output: a marker being dragged
  // only refits the four corners.
  const QString key = code_->text().trimmed() + '|' + QString::number(series) + '|' + crs_->currentText();
  if (!plan_ || key != planKey_) {
    // Emptied before planning, so that if planGeoref() throws, no plan for another sheet remains
    // and the next call tries again even with the same key.
    plan_.reset();
    plan_ = planGeoref(fileNameFromQt(code_->text()),
                       series < 0 ? std::nullopt : std::optional<SheetSeries>(static_cast<SheetSeries>(series)), placed,
                       static_cast<GeorefCrs>(crs_->currentData().toInt()));
    planKey_ = key;
  }
  GeorefPlan plan = *plan_;
  plan.pixels = placed;
  plan.fit = fitCorners(placed, plan.wgs84Corners);
  return plan;
}

// Brings the labels and Save in line with the markers, the code and the two lists. The residual is
// worked out only with four corners and a code.
void GeorefDialog::cornersChanged() {
  if (moving_) return;
  const std::array<std::optional<PixelPoint>, 4> c = corners();
  QString text;
  int placed = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!c[i]) continue;
    ++placed;
    text += QStringLiteral("%1 %2, %3   ")
                .arg(QString::fromLatin1(kCornerNames[i]), number(c[i]->x, 1), number(c[i]->y, 1));
  }
  if (scanName_.empty()) {
    cornersLabel_->setText(QStringLiteral("Choose a scan and open it."));
  } else if (placed < 4) {
    // Corners are filled in order, so the number placed is also the index of the next one: with
    // two placed, the prompt names SE.
    cornersLabel_->setText(text + QStringLiteral("No frame found with confidence: click the %1 corner.")
                                      .arg(QString::fromLatin1(kCornerNames[placed])));
  } else {
    cornersLabel_->setText(text.trimmed() + QStringLiteral("  (drag a marker to move it)"));
  }
  // Depends on the corners alone; the code is tried again by currentPlan() when saving.
  save_->setEnabled(placed == 4);
  if (placed < 4) {
    residual_->setText(QString());
    return;
  }
  // The residual as the corners stand; the sheet's corners in its datum, shifted once per code.
  try {
    if (code_->text().trimmed().isEmpty()) {
      residual_->setText(QStringLiteral("Type the sheet's code or OSM number."));
      return;
    }
    const std::optional<GeorefPlan> plan = currentPlan();
    if (!plan) return;
    QString datum = QStringLiteral("WGS 84");
    if (plan->shift) {
      datum = QStringLiteral("Kalianpur 1975 to WGS 84 by %1 %2")
                  .arg(QString::fromStdString(plan->shift->code), QString::fromStdString(plan->shift->name));
    }
    residual_->setText(QStringLiteral("Sheet %1 on %2. Residual of the fit: %3 pixels, %4 m")
                           .arg(QString::fromStdString(plan->sheet.code), datum, number(plan->fit.rmsPixels, 2),
                                number(plan->fit.rmsMetres, 2)));
  } catch (const std::exception& e) {
    residual_->setText(QStringLiteral("%1: %2").arg(code_->text().trimmed(), QString::fromStdString(e.what())));
  }
}

// Locks the inputs during the warp, leaving Cancel as the one enabled button. Disabling the view
// also stops marker drags, so the display keeps matching the plan being written.
void GeorefDialog::setBusy(bool busy) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{scan_, browse_, open_, code_, series_, crs_, view_, save_, close_}) {
    w->setEnabled(!busy);
  }
  cancel_->setEnabled(busy);
  // The loop above enabled Save regardless; this takes it back unless the fourth corner, and so
  // all of them, is placed.
  if (!busy) save_->setEnabled(corners()[3].has_value());
}

// Only raises the flag; the controls come back when writeGeoref() returns to ButgeorefsaveClick().
void GeorefDialog::ButgeorefcancelClick() { cancelled_ = true; }

void GeorefDialog::ButgeorefsaveClick() {
  ctx_.run([&] {
    const std::optional<GeorefPlan> plan = currentPlan();
    if (!plan) {
      ctx_.host.information("Place the four corners first");
      return;
    }
    ExportFileQuestion question = exportQuestion(QStringLiteral("Save the georeferenced scan as"),
                                                 ctx_.state.workFolder, fileNamePart(defaultGeorefOutput(scanName_)),
                                                 GisOutput::Scene);
    // Beside the scan, where its .points file is looked for too.
    question.folder = fileNameFromQt(QFileInfo(fileNameToQt(scanName_)).absolutePath());
    const std::optional<std::string> fileName = askExportFile(this, question);
    if (!fileName) return;
    // A previous Cancel leaves the flag set, which would carry over into this run.
    cancelled_ = false;
    gauge_->setValue(0);
    setBusy(true);
    // Its destructor unlocks the controls on every way out: success, cancellation or an exception
    // from writeGeoref().
    struct Idle {
      GeorefDialog* d;
      ~Idle() { d->setBusy(false); }
    } idle{this};
    DialogGauge gauge(gauge_);
    const WrittenFiles written = writeGeoref(scanName_, *plan, *fileName, gauge, &cancelled_);
    if (written.empty()) {
      gauge_->setValue(0);
      ctx_.host.information("Cancelled: nothing was written");
      return;
    }
    ctx_.host.information("Saved " + *fileName + " and " + georefPointsFile(scanName_, *fileName));
  });
}

// The dialog belongs to the main window, and the QPointer turns null if it is destroyed, so the
// next trigger makes a new one. The connection keeps a reference to ctx, which must therefore
// outlive it.
void installGeorefDialog(AppContext& ctx) {
  auto* entry = requireChild<QAction>(ctx.scr, kGeoref1);
  entry->setEnabled(true);
  // One dialog, made the first time and kept with its entries for the next.
  QObject::connect(entry, &QAction::triggered, ctx.scr, [&ctx, dialog = QPointer<GeorefDialog>()]() mutable {
    if (!dialog) dialog = new GeorefDialog(ctx, ctx.scr);
    dialog->show();
    // An already open dialog may lie behind other windows, where show() alone would change
    // nothing.
    dialog->raise();
    dialog->activateWindow();
  });
}

}  // namespace parvell::gui
