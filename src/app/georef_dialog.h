#pragma once
// "Georeference a scan...": a scanned sheet made a GeoTIFF. The user chooses the scan, types its
// sheet code (or OSM number) and series, sees the scan with the four neatline corners found in it
// as markers to drag (or clicks them in, north-west first, when none were found), reads the
// residual of the fit, and saves with "Save as...", a progress bar and Cancel meanwhile. The work
// is the command line's georef (findNeatline, planGeoref, writeGeoref); the scan is shown from a
// reduced picture the GDAL module reads, never decoded whole.

#include <QDialog>
#include <QGraphicsView>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <optional>

#include "gis_georef.h"

class QComboBox;
class QGraphicsEllipseItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace parvell::gui {

struct AppContext;

// The scan: zoom with the wheel, pan by dragging the background; a click places the next corner
// while some are missing.
class ScanView final : public QGraphicsView {
 public:
  explicit ScanView(QWidget* parent);
  std::function<void(QPointF scenePoint)> onPlace;  // set while corners are missing
  void zoomBy(double factor);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

class GeorefDialog : public QDialog {
 public:
  GeorefDialog(AppContext& ctx, QWidget* parent);

  // Handlers, named after their controls.
  void ButgeorefbrowseClick();
  void ButgeorefopenClick();
  void ButgeorefsaveClick();
  void ButgeorefcancelClick();

  // The corners as they stand (scan pixels), NW NE SE SW; a corner not placed yet is empty.
  std::array<std::optional<PixelPoint>, 4> corners() const;
  // Moves a marker as a drag would.
  void moveCorner(int corner, PixelPoint p);

 private:
  void placeCorner(int corner, PixelPoint p);
  void cornersChanged();
  std::optional<GeorefPlan> currentPlan();
  void setBusy(bool busy);

  AppContext& ctx_;
  QLineEdit* scan_;
  QPushButton* browse_;
  QPushButton* open_;
  QLineEdit* code_;
  QComboBox* series_;
  QComboBox* crs_;
  ScanView* view_;
  QGraphicsScene* scene_;
  QGraphicsPixmapItem* picture_ = nullptr;
  std::array<QGraphicsEllipseItem*, 4> markers_{};
  QLabel* cornersLabel_;
  QLabel* residual_;
  QProgressBar* gauge_;
  QPushButton* save_;
  QPushButton* cancel_;
  QPushButton* close_;
  std::string scanName_;            // the scan shown
  double scale_ = 1;                // scan pixels per picture pixel
  std::optional<GeorefPlan> plan_;  // the last plan made, for planKey_
  QString planKey_;
  std::atomic<bool> cancelled_{false};
  bool moving_ = false;
};

// The menu entry "Georeference a scan..." of the Mapinfo menu and its dialog.
void installGeorefDialog(AppContext& ctx);

}  // namespace parvell::gui
