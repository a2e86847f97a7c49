/*
 * Finds the map sheets of an area, lists them and saves them as a GIS layer. The last result sits
 * in sheets_ with the level it was found for in sheetsLevel_: a search fills both, showSheets
 * draws the list, the count and the state of the save button from them, and saving writes them out
 * without searching again. Typing in a field or picking another level empties sheets_. The menu
 * entry has to exist before installSheetsAreaDialog runs, as it is looked up by name there.
 */
#include "sheets_area_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app_context.h"
#include "export_dialog.h"
#include "gis_export.h"
#include "qt_glue.h"
#include "shared_names.h"

namespace parvell::gui {

namespace {

QLineEdit* boxField(QWidget* parent, const QString& name, const QString& hint) {
  auto* f = named(new QLineEdit(parent), name);
  f->setPlaceholderText(hint);
  f->setMaxLength(64);
  return f;
}

}  // namespace

// Builds the controls first, then the layouts, then the connections. The widgets are created in
// the order Tab visits them, so West, South, East, North follow each other although the grid
// places them otherwise.
SheetsAreaDialog::SheetsAreaDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("SheetsArea"));
  setWindowTitle(QStringLiteral("Sheets of an area"));

  // Both radio buttons have the dialog as parent, which makes them exclusive: checking one
  // unchecks the other, and areaWords needs to ask only byFile_.
  byBox_ = named(new QRadioButton(QStringLiteral("&Box (W S E N, degrees or UTM corners)"), this), "rbAreaBox");
  byFile_ = named(new QRadioButton(QStringLiteral("Boundary &file"), this), "rbAreaFile");
  byBox_->setChecked(true);
  west_ = boxField(this, QStringLiteral("edAreaWest"), QStringLiteral("West"));
  south_ = boxField(this, QStringLiteral("edAreaSouth"), QStringLiteral("South"));
  east_ = boxField(this, QStringLiteral("edAreaEast"), QStringLiteral("East"));
  north_ = boxField(this, QStringLiteral("edAreaNorth"), QStringLiteral("North"));
  file_ = named(new QLineEdit(this), "edAreaFile");
  file_->setPlaceholderText(QStringLiteral("GeoPackage, Shapefile, KML, GeoJSON, GPX..."));
  browse_ = makeButton(this, QStringLiteral("Butareabrowse"), QStringLiteral("B&rowse..."));
  level_ = named(new QComboBox(this), "cbAreaLevel");
  for (SheetLevel l :
       {SheetLevel::Degree1, SheetLevel::Min15, SheetLevel::Min5, SheetLevel::Min7_5, SheetLevel::Min2_5}) {
    // The enum value travels as the item's data, so level() does not depend on the order or the
    // wording of the entries.
    level_->addItem(QString::fromLatin1(sheetLevelName(l)), static_cast<int>(l));
  }
  level_->setCurrentIndex(1);  // 15 minutes, the sheets people buy
  find_ = makeButton(this, QStringLiteral("Butareafind"), QStringLiteral("&Find sheets"));
  // Enter in one of the fields presses this button.
  find_->setDefault(true);
  list_ = named(new QTreeWidget(this), "lstAreaSheets");
  list_->setHeaderLabels({QStringLiteral("Sheet"), QStringLiteral("OSM")});
  list_->setRootIsDecorated(false);
  list_->header()->setSectionResizeMode(QHeaderView::Stretch);
  count_ = makeLabel(this, QStringLiteral("LblAreaCount"), QString());
  save_ = makeButton(this, QStringLiteral("Butareasave"), QStringLiteral("&Save as..."));
  save_->setEnabled(false);
  close_ = makeButton(this, QStringLiteral("Butareaclose"), QStringLiteral("Close"));

  auto* box = new QGridLayout;
  box->addWidget(byBox_, 0, 0, 1, 4);
  // The four fields lie as on a compass: North in the middle columns 1 and 2, West and East side
  // by side below it, South in the middle again.
  box->addWidget(north_, 1, 1, 1, 2);
  box->addWidget(west_, 2, 0, 1, 2);
  box->addWidget(east_, 2, 2, 1, 2);
  box->addWidget(south_, 3, 1, 1, 2);
  box->addWidget(byFile_, 4, 0, 1, 4);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse_);
  box->addLayout(fileRow, 5, 0, 1, 4);
  auto* levelRow = new QHBoxLayout;
  levelRow->addWidget(makeLabel(this, QStringLiteral("LblAreaLevel"), QStringLiteral("Level:")));
  levelRow->addWidget(level_);
  levelRow->addStretch(1);
  levelRow->addWidget(find_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(count_, 1);
  buttons->addWidget(save_);
  buttons->addWidget(close_);
  auto* all = new QVBoxLayout(this);
  all->addLayout(box);
  all->addLayout(levelRow);
  all->addWidget(list_, 1);
  all->addLayout(buttons);
  resize(380, 460);

  // Typing in a field chooses what it belongs to.
  for (QLineEdit* f : {west_, south_, east_, north_}) {
    connect(f, &QLineEdit::textEdited, byBox_, [this] { byBox_->setChecked(true); });
  }
  connect(file_, &QLineEdit::textEdited, byFile_, [this] { byFile_->setChecked(true); });
  connect(find_, &QPushButton::clicked, this, [this] { ButareafindClick(); });
  connect(browse_, &QPushButton::clicked, this, [this] { ButareabrowseClick(); });
  connect(save_, &QPushButton::clicked, this, [this] { ButareasaveClick(); });
  // Closing only hides the dialog, so its fields and its result are still there when it is shown
  // again.
  connect(close_, &QPushButton::clicked, this, &QDialog::hide);
  // What was found belongs to the area and level it was found for.
  const auto stale = [this] {
    sheets_.clear();
    showSheets();
  };
  connect(level_, &QComboBox::currentIndexChanged, this, stale);
  // textEdited reports only what the user types, not setText, so code that fills a field must
  // empty the result itself, as ButareabrowseClick does.
  for (QLineEdit* f : {west_, south_, east_, north_, file_}) connect(f, &QLineEdit::textEdited, this, stale);
}

// The area as words for sheetsOfArea. A boundary file gives exactly one word, empty if no name is
// entered; a box gives its filled fields in the order W S E N, so four blank fields give no word
// at all. File names go through fileNameFromQt (UTF-8), box texts through textFromQt (code page
// 1252).
std::vector<std::string> SheetsAreaDialog::areaWords() const {
  std::vector<std::string> words;
  if (byFile_->isChecked()) {
    words.push_back(fileNameFromQt(file_->text().trimmed()));
    return words;
  }
  for (QLineEdit* f : {west_, south_, east_, north_}) {
    const QString t = f->text().trimmed();
    if (!t.isEmpty()) words.push_back(textFromQt(t));
  }
  return words;
}

SheetLevel SheetsAreaDialog::level() const { return static_cast<SheetLevel>(level_->currentData().toInt()); }

// Must follow each change of sheets_, or the list and the save button would show an older result.
// The count names sheetsLevel_, not the level now chosen: one sheet reads "1 sheet of ...", twelve
// read "12 sheets of ...".
void SheetsAreaDialog::showSheets() {
  list_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(sheets_.size()));
  for (const AreaSheet& s : sheets_) {
    items << new QTreeWidgetItem(QStringList{textToQt(s.code), textToQt(s.osm)});
  }
  // The items are made without a parent; the list takes ownership here and deletes them at its
  // next clear().
  list_->addTopLevelItems(items);
  count_->setText(sheets_.empty() ? QString()
                                  : QStringLiteral("%1 sheet%2 of %3")
                                        .arg(sheets_.size())
                                        .arg(sheets_.size() == 1 ? "" : "s")
                                        .arg(QString::fromLatin1(sheetLevelName(sheetsLevel_))));
  save_->setEnabled(!sheets_.empty());
}

void SheetsAreaDialog::ButareafindClick() {
  // The old result goes before the search, so a search that ends early leaves an empty list and no
  // sheets of an earlier area to save.
  sheets_.clear();
  showSheets();
  ctx_.run([&] {
    const std::vector<std::string> words = areaWords();
    // Empty fields are not the whole index here: that is asked for on the command line, where
    // 470,016 cells do not fill a list.
    if (words.empty() || (words.size() == 1 && words[0].empty())) {
      ctx_.host.information(byFile_->isChecked() ? "Choose a boundary file" : "Type the box: West, South, East, North");
      return;
    }
    sheetsLevel_ = level();
    sheets_ = sheetsOfArea(words, sheetsLevel_);
  });
  showSheets();
}

void SheetsAreaDialog::ButareabrowseClick() {
  const QString chosen = QFileDialog::getOpenFileName(
      this, QStringLiteral("Boundary file"), fileNameToQt(ctx_.state.workFolder),
      QStringLiteral("GIS files (*.gpkg *.shp *.kml *.kmz *.geojson *.json *.gpx *.gml *.tab *.mif);;All files (*)"));
  // A cancelled dialog returns an empty name and leaves the fields and the result as they were.
  if (chosen.isEmpty()) return;
  // Shown as the system spells names: back-slashes on Windows.
  file_->setText(QDir::toNativeSeparators(chosen));
  byFile_->setChecked(true);
  sheets_.clear();
  showSheets();
}

void SheetsAreaDialog::ButareasaveClick() {
  // The button is disabled without sheets, but this handler is public and can be called without
  // it.
  if (sheets_.empty()) return;
  ctx_.run([&] {
    const std::optional<std::string> fileName = askExportFile(
        this, exportQuestion(QStringLiteral("Save the sheets as"), ctx_.state.workFolder, "sheets.gpkg",
                             GisOutput::SheetOutlines));
    if (!fileName) return;
    GisWarnings warnings;
    // Written with the level of the search, which the sheets belong to.
    const WrittenFiles written = writeSheetIndexLayer(sheets_, sheetsLevel_, *fileName, &warnings);
    // The message reads, for example, "2 sheets saved to" and then the written files, parted by
    // spaces, with each warning on a line of its own.
    std::string message = std::to_string(sheets_.size()) + (sheets_.size() == 1 ? " sheet" : " sheets") + " saved to";
    for (const auto& f : written) message += " " + f.string();
    for (const std::string& w : warnings) message += "\n" + w;
    ctx_.host.information(message);
  });
}

void installSheetsAreaDialog(AppContext& ctx) {
  auto* entry = requireChild<QAction>(ctx.scr, kSheetsArea1);
  entry->setEnabled(true);
  // One dialog, made the first time and kept with its entries for the next.
  QObject::connect(entry, &QAction::triggered, ctx.scr, [&ctx, dialog = QPointer<SheetsAreaDialog>()]() mutable {
    if (!dialog) dialog = new SheetsAreaDialog(ctx, ctx.scr);
    dialog->show();
    // show() alone does nothing for a dialog that is already open behind another window; these two
    // bring it forward.
    dialog->raise();
    dialog->activateWindow();
  });
}

}  // namespace parvell::gui
