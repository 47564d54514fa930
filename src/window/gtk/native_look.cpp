#include "window_platform.h"

#include <vector>

#include <wx/control.h>
#include <wx/font.h>
#include <wx/sizer.h>

#include <gtk/gtk.h>

namespace {

// One style sheet for the whole screen, installed on first use; it only
// touches widgets carrying the names given below.
void InstallStyleSheet()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The direction list's arrow takes 10 pixels: the theme's 16-pixel
    // picture, drawn at 10. Asked for a 10-pixel arrow, the theme would draw
    // its scalable (SVG) picture, and loading the SVG reader, a large
    // library, cost more at start-up than all the rest of the window's look.
    static const char kCss[] =
        "#vellarin-direction button { padding: 0 1px; min-width: 0; min-height: 0; }\n"
        "#vellarin-direction arrow { min-width: 16px; min-height: 16px; margin: -3px;"
        " -gtk-icon-transform: scale(0.625); }\n"
        "#vellarin-direction entry { padding-left: 4px; padding-right: 0; min-width: 0; }\n"
        "#vellarin-search { padding: 0; border-width: 0; min-width: 0; min-height: 0; }\n"
        "#vellarin-search:hover image { -gtk-icon-effect: highlight; }\n"
        "#vellarin-search:active image { -gtk-icon-effect: dim; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

void Rename(wxWindow& window, const char* name)
{
    InstallStyleSheet();
    gtk_widget_set_name(GTK_WIDGET(window.GetHandle()), name);
}

// Holds back a list model's row signals while it lives. The drop-down menu
// listening to them would otherwise make and place one menu item per row as
// it is added, and look up each row's item among all the others as it is set.
class HeldRowSignals {
public:
    explicit HeldRowSignals(GtkTreeModel* model) : model_(model)
    {
        // Found one by one: this GLib's block_matched needs more than the
        // signal to match on.
        for (const char* name : {"row-inserted", "row-changed"}) {
            const guint signal = g_signal_lookup(name, GTK_TYPE_TREE_MODEL);
            while (const gulong handler =
                       g_signal_handler_find(model_, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED),
                                             signal, 0, nullptr, nullptr, nullptr)) {
                g_signal_handler_block(model_, handler);
                held_.push_back(handler);
            }
        }
    }
    ~HeldRowSignals()
    {
        for (const gulong handler : held_)
            g_signal_handler_unblock(model_, handler);
    }
    HeldRowSignals(const HeldRowSignals&) = delete;
    HeldRowSignals& operator=(const HeldRowSignals&) = delete;

private:
    GtkTreeModel* model_;
    std::vector<gulong> held_;
};

}  // namespace

void UseApplicationId(const char* app_id)
{
    // GTK names windows (the first part of WM_CLASS, the Wayland app ID) by
    // the program's name, which otherwise is the file's name, "vellarin".
    g_set_prgname(app_id);
}

void CompactDirectionList(wxComboBox& direction) { Rename(direction, "vellarin-direction"); }

void FitSearchFace(wxBitmapButton& search) { Rename(search, "vellarin-search"); }

wxString LinkLabel(const wxString& text) { return wxControl::EscapeMnemonics(text); }

void AppendListItems(wxComboBox& list, const wxArrayString& items)
{
    GtkWidget* widget = list.GetHandle();
    GtkTreeModel* model = GTK_IS_COMBO_BOX(widget) ? gtk_combo_box_get_model(GTK_COMBO_BOX(widget)) : nullptr;
    if (model == nullptr) {
        list.Append(items);
        return;
    }
    {
        const HeldRowSignals held(model);
        list.Append(items);
    }
    // Given its model again, the list builds its menu from all the rows in one
    // pass. Nothing is chosen in an emptied list, so nothing is lost in between.
    GtkComboBox* combo = GTK_COMBO_BOX(widget);
    g_object_ref(model);
    gtk_combo_box_set_model(combo, nullptr);
    gtk_combo_box_set_model(combo, model);
    g_object_unref(model);
}

void FrameResultsBox(wxGrid& grid)
{
    // Other toolkits' boxes keep a border of their own below the content.
    constexpr int kBottomEdge = 5;
    wxSizer* box = grid.GetContainingSizer();
    wxSizerItem* item = box != nullptr ? box->GetItem(&grid) : nullptr;
    if (item == nullptr)
        return;
    item->SetFlag(item->GetFlag() | wxBOTTOM);
    item->SetBorder(kBottomEdge);
}
