#include "native_look.h"

#include <vector>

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
    // The direction list's arrow takes 10 pixels: the theme's 16-pixel
    // picture, drawn at 10. Asked for a 10-pixel arrow, the theme would draw
    // its scalable (SVG) picture, and loading the SVG reader, a large
    // library, cost more at start-up than all the rest of the window's look.
    static const char css[] =
        "#vellarin-direction button { padding: 0 1px; min-width: 0; min-height: 0; }\n"
        "#vellarin-direction arrow { min-width: 16px; min-height: 16px; margin: -3px;"
        " -gtk-icon-transform: scale(0.625); }\n"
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

// Holds back a list model's row signals while it lives. The drop-down menu
// listening to them would otherwise make and place one menu item per row as
// it is added, and look up each row's item among all the others as it is set.
class HeldRowSignals {
public:
    explicit HeldRowSignals(GtkTreeModel* model) : m_model(model)
    {
        // Found one by one: this GLib's block_matched needs more than the
        // signal to match on.
        for (const char* name : {"row-inserted", "row-changed"}) {
            const guint signal = g_signal_lookup(name, GTK_TYPE_TREE_MODEL);
            while (const gulong handler =
                       g_signal_handler_find(m_model, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED),
                                             signal, 0, nullptr, nullptr, nullptr)) {
                g_signal_handler_block(m_model, handler);
                m_held.push_back(handler);
            }
        }
    }
    ~HeldRowSignals()
    {
        for (const gulong handler : m_held)
            g_signal_handler_unblock(m_model, handler);
    }
    HeldRowSignals(const HeldRowSignals&) = delete;
    HeldRowSignals& operator=(const HeldRowSignals&) = delete;

private:
    GtkTreeModel* m_model;
    std::vector<gulong> m_held;
};

// Appends the items to an emptied list.
void AppendAtOnce(wxComboBox& list, const wxArrayString& items)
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

#else
void Rename(wxWindow&, const char*) {}

void AppendAtOnce(wxComboBox& list, const wxArrayString& items) { list.Append(items); }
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

void ReplaceListItems(wxComboBox& list, const wxArrayString& items)
{
    // A sizer takes the list's width from its minimum, which the layout fixes,
    // and its height from its best size, which GTK gives whatever the items.
    // Changing the items forgets the best size, and working it out again would
    // measure the text of every item: keep the one known before.
    const wxSize best = list.GetBestSize();
    list.Clear();
    list.SetValue(wxEmptyString);
    AppendAtOnce(list, items);
    if (list.GetMinWidth() != wxDefaultCoord)
        list.CacheBestSize(wxSize(list.GetMinWidth(), best.y));
}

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
