// The sheet tools outside the pages: the sheet lookup and the numerics joined to their pages, the
// "File DMS" button of the main window's first page, and the "SOI to MIF" and "SOI to GIS file..."
// menu entries.

#include <QAction>
#include <QMainWindow>
#include <QPushButton>

#include "app_context.h"
#include "coords/dms_file.h"
#include "export_dialog.h"
#include "gis_export.h"
#include "numerics_page.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "sheet_lookup.h"

namespace parvell::gui {

void installSheetTools(AppContext& ctx) {
  new SheetLookup(ctx, *ctx.coordsPage);
  fillPage(requirePage(ctx.tnbc, kNumericsPage), new NumericsPage(ctx));

  // File DMS and SOI to MIF: what the commands `dms` and `soi2mif` run.
  const auto fileDmsClick = [&ctx] { ctx.run([&] { convertDmsFile(ctx.host); }); };
  QObject::connect(requireChild<QPushButton>(ctx.scr, kButton5), &QPushButton::clicked, fileDmsClick);
  const auto soiToMifClick = [&ctx] { ctx.run([&] { soiToMif(ctx.host); }); };
  auto* soiToMifEntry = requireChild<QAction>(ctx.scr, kSOItoMIF1);
  soiToMifEntry->setEnabled(true);
  QObject::connect(soiToMifEntry, &QAction::triggered, soiToMifClick);
  // The same, and the outlines also in the GIS format the chosen name's extension names: what
  // `soi2mif --to FILE` runs once the name is chosen.
  const auto soiToGisClick = [&ctx] {
    ctx.run([&] {
      const std::optional<std::string> fileName = askExportFile(
          ctx.scr, exportQuestion(QStringLiteral("SOI to GIS file"), ctx.state.workFolder, "soi.gpkg",
                                  GisOutput::SheetOutlines));
      if (!fileName) return;
      soiToMif(ctx.host, *fileName);
    });
  };
  auto* soiToGisEntry = requireChild<QAction>(ctx.scr, kSOItoAny1);
  soiToGisEntry->setEnabled(true);
  QObject::connect(soiToGisEntry, &QAction::triggered, soiToGisClick);
}

}  // namespace parvell::gui
