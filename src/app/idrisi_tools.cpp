// The Idrisi tools of the program start and the main menu: the six palettes written when the
// tools window starts, "COR for RDC", and the title card of the main window.

#include <QAction>
#include <QMainWindow>
#include <QPushButton>

#include "app_context.h"
#include "idrisi/cor.h"
#include "idrisi/palette.h"
#include "picture_box.h"
#include "qimage_canvas.h"
#include "qt_glue.h"
#include "shared_names.h"
#include "shell/title.h"

namespace parvell::gui {

void installIdrisiTools(AppContext& ctx) {
  // No ctx.run here: a failure must end the tools window's start-up steps, which run it.
  ctx.writeStandardPalettes = [&ctx] { writeStandardPalettes(ctx.state.workFolder); };

  ctx.drawTitle = [&ctx] {
    PictureBox* title = ctx.titleCard;
    QPushButton* butexit = ctx.titleExit;
    QWidget* client = title->parentWidget();
    const int w = client->width(), h = client->height();
    ctx.run([&] {
      const PixelRect b = exitButtonPlace(w, h);
      title->setGeometry(0, 0, w, h);
      butexit->setGeometry(b.left, b.top, b.width, b.height);
      QImageCanvas canvas(title->image());
      drawTitleScreen(canvas, w, h);
      title->update();
    });
  };

  // COR for RDC: what the command `cor` runs.
  const auto corForRdcClick = [&ctx] { ctx.run([&] { writeCorFromRdc(ctx.host, kCorRdcBase); }); };
  auto* cor = requireChild<QAction>(ctx.scr, kCORforRDC1);
  cor->setEnabled(true);
  QObject::connect(cor, &QAction::triggered, corForRdcClick);
}

}  // namespace parvell::gui
