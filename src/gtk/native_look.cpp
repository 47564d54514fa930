#include "native_look.h"

#include <wx/font.h>
#include <wx/sizer.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace {

#ifdef __WXGTK3__
// One style sheet for the whole screen, installed on first use; it only
// touches widgets carrying the names given below.
void InstallStyleSheet()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    static const char css[] =
        "#vellarin-direction button { padding: 0 1px; min-width: 0; min-height: 0; }\n"
        "#vellarin-direction arrow { min-width: 10px; min-height: 10px; }\n"
        "#vellarin-direction entry { padding-left: 4px; padding-right: 0; min-width: 0; }\n"
        "#vellarin-search { padding: 0; border-width: 0; min-width: 0; min-height: 0; }\n"
        "#vellarin-search:hover image { -gtk-icon-effect: highlight; }\n"
        "#vellarin-search:active image { -gtk-icon-effect: dim; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

void Rename(wxWindow& window, const char* name)
{
    InstallStyleSheet();
    gtk_widget_set_name(GTK_WIDGET(window.GetHandle()), name);
}
#else
void Rename(wxWindow&, const char*) {}
#endif

}  // namespace

void UseApplicationId(const char* app_id)
{
#ifdef __WXGTK3__
    // GTK names windows (the first part of WM_CLASS, the Wayland app ID) by
    // the program's name, which otherwise is the file's name, "vellarin".
    g_set_prgname(app_id);
#else
    static_cast<void>(app_id);
#endif
}

void CompactDirectionList(wxComboBox& direction) { Rename(direction, "vellarin-direction"); }

void FlushSearchFace(wxBitmapButton& search) { Rename(search, "vellarin-search"); }

void FitColumnLabels(wxGrid& grid)
{
    constexpr int kMargin = 8;  // the label's own padding, both sides together
    constexpr int kSmallestPoints = 7;
    wxFont font = grid.GetLabelFont();
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    auto fits = [&]() {
        for (int col = 0; col < grid.GetNumberCols(); ++col) {
            int width = 0;
            grid.GetTextExtent(grid.GetColLabelValue(col), &width, nullptr, nullptr, nullptr, &font);
            if (width + kMargin > grid.GetColSize(col))
                return false;
        }
        return true;
    };
    while (!fits() && font.GetPointSize() > kSmallestPoints)
        font.SetPointSize(font.GetPointSize() - 1);
    grid.SetLabelFont(font);
}

void FrameResultsBox(wxGrid& grid)
{
#ifdef __WXGTK__
    // Other toolkits' boxes keep a border of their own below the content.
    constexpr int kBottomEdge = 5;
    wxSizer* box = grid.GetContainingSizer();
    wxSizerItem* item = box != nullptr ? box->GetItem(&grid) : nullptr;
    if (item == nullptr)
        return;
    item->SetFlag(item->GetFlag() | wxBOTTOM);
    item->SetBorder(kBottomEdge);
#else
    (void)grid;
#endif
}
