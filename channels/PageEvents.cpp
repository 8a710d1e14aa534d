// Binding of the page controls, and the pages' show and exit events.
#include "app/U_Principal.h"
#include "channels/ChannelBindings.h"
#include "forms/ItemList.h"
#include "ui/EventGuard.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

namespace {

// The sixteen standard colours, preset as the colour dialog's custom colours.
constexpr std::array<QRgb, 16> kStandardColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A page's exit event is a focus event: the focus moves from the page, or a control on it, to
// another control of the same window. Focus going to another window (a message box, a
// dialog), to the menu bar or to no widget at all is not an exit; the last control focused in the
// window is what the next move is measured from.
class PageExitWatcher : public QObject {
 public:
  explicit PageExitWatcher(TFrm_Principal& f) : QObject(&f), f_(f) {
    connect(qApp, &QApplication::focusChanged, this, &PageExitWatcher::focusChanged);
  }

 private:
  void focusChanged(QWidget*, QWidget* now) {
    if (!now || now->window() != f_.window()) return;
    // Alt (alone or with a menu's letter) puts the menu bar in keyboard mode and gives it the
    // focus: that is a visit to the menus, not a move away from the page.
    if (qobject_cast<QMenuBar*>(now)) return;
    QWidget* before = last_;
    last_ = now;
    if (!before) return;
    if (leaves(before, now, f_.Tab_Dixital)) runGuarded([this] { f_.Tab_DixitalExit(); });
    if (leaves(before, now, f_.Tab_Analoxico)) runGuarded([this] { f_.Tab_AnaloxicoExit(); });
  }

  static bool within(const QWidget* w, const QWidget* page) {
    return w == page || page->isAncestorOf(w);
  }
  static bool leaves(const QWidget* before, const QWidget* now, const QWidget* page) {
    return within(before, page) && !within(now, page);
  }

  TFrm_Principal& f_;
  QPointer<QWidget> last_;
};

void bindPages(TFrm_Principal& f) {
  onEvent(f.PageControl1, &QTabWidget::currentChanged, &f, [&f] {
    if (f.PageControl1->currentWidget() == f.Tab_Dixital) f.Tab_DixitalShow();
    if (f.PageControl1->currentWidget() == f.Tab_Analoxico) f.Tab_AnaloxicoShow();
  });
  new PageExitWatcher(f);
}

// "Ca&mbiar todos": one check mark for the three channel-1 selectors of both pages.
void createCopyMenu(TFrm_Principal& f) {
  f.Mnu_Todos = new QMenu(&f);
  f.Mnu_Todos->setObjectName(QStringLiteral("Mnu_Todos"));
  f.Mnu_Todo = f.Mnu_Todos->addAction(TFrm_Principal::tr("Ca&mbiar todos"));
  f.Mnu_Todo->setObjectName(QStringLiteral("Mnu_Todo"));
  f.Mnu_Todo->setCheckable(true);
  for (ItemList* list : {f.Cmb_Area(1), f.Cmb_Tipo(1), f.Cmb_AreaA(1)}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, &f,
                     [&f, list](const QPoint& at) { f.Mnu_Todos->popup(list->mapToGlobal(at)); });
  }
}

}  // namespace

void TFrm_Principal::bindPageEvents() {
  Dlg_Color.color = Qt::black;
  for (std::size_t i = 0; i < kStandardColors.size(); ++i)
    Dlg_Color.customColors[i] = QColor::fromRgb(kStandardColors[i]);
  createCopyMenu(*this);
  bindDigitalChannels(*this);
  bindAnalogChannels(*this);
  bindYLimits(*this);
  bindPages(*this);
}

void TFrm_Principal::Tab_DixitalShow() {
  LeeINI();
}

void TFrm_Principal::Tab_AnaloxicoShow() {
  LeeINI();
  for (int n = 1; n <= kChannels; ++n) applyDataBlockRule(n);
}

void TFrm_Principal::Tab_DixitalExit() {
  Temporizador_D->stop();
}

void TFrm_Principal::Tab_AnaloxicoExit() {
  Temporizador_A->stop();
}
