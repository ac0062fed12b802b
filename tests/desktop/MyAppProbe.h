#pragma once
// The tests' way to the desktop control's private members: forwarding calls only.
#include "desktop/MyApp.h"

struct MyAppProbe {
    // ---- Start-up, layout, change timer, module tabs
    static void Resize(MyApp &a) { a.Resize(); }
    static void ArrangePanes(MyApp &a) { a.ArrangePanes(); }
    static void Tick(MyApp &a) { a.tmrCheckChanged_Timer(); }
    static void ItemClick(MyApp &a, CNaviItem *tab) { a.NaviBar1_ItemClick(tab); }
    static void FillSubModuleTabs(MyApp &a) { a.FillSubModuleTabs(); }
    static void FillModuleTabs(MyApp &a) { a.FillModuleTabs(); }
    static void FillModuleTabsType4(MyApp &a) { a.FillModuleTabsType4(); }
    static void SetEditMode(MyApp &a, int index, bool on) { a.SetEditMode(index, on); }

    // ---- Pane filling, item actions, edit modes (desktop-panes adds its own below)
    static bool FillFuncView(MyApp &a, FuncView *pane, bool isApp, const QString &statement,
                             const QVariantList &params = {})
    {
        return a.FillFuncView(pane, isApp, statement, params);
    }
    static FuncViewItem *AddFixedItem(MyApp &a, FuncViewPanel &panel, const QString &name, const QString &caption,
                                      const QString &icon)
    {
        return a.AddFixedItem(panel, name, caption, icon);
    }
    static void AddHostPageItems(MyApp &a) { a.AddHostPageItems(); }
    static void DoItemAction(MyApp &a, FuncView *pane, FuncViewItem *item, qint32 action, bool confirm)
    {
        a.DoItemAction(pane, item, action, confirm);
    }
    static void KeepModeQuery(MyApp &a, int index, bool &keep) { a.fv_KeepModeQuery(index, 0, keep); }
    static void RefreshDeskMarks(MyApp &a, int index) { a.RefreshDeskMarks(index); }
    static void SimulateCornerClick(MyApp &a) { a.SimulateCornerClick(); }
};
