#include "window_platform.h"

#include <vector>

#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace {

// Page Up and Page Down on a closed list move the choice by this many items.
constexpr int kListPageItems = 10;

// The part of a control that takes the focus: a read-only list's text field,
// the control itself otherwise.
GtkWidget* FocusPart(GtkWidget* control)
{
    if (GTK_IS_COMBO_BOX(control) && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(control)))
        return gtk_bin_get_child(GTK_BIN(control));
    return control;
}

AtkObject* Accessible(GtkWidget* widget) { return gtk_widget_get_accessible(widget); }

// ATK keeps a relation set once it has been asked for it, so a pairing made
// earlier survives a new mnemonic widget: drop the old entries first.
void ForgetRelation(AtkObject* object, AtkRelationType type)
{
    AtkRelationSet* set = atk_object_ref_relation_set(object);
    if (set == nullptr)
        return;
    while (AtkRelation* stale = atk_relation_set_get_relation_by_type(set, type))
        atk_relation_set_remove(set, stale);
    g_object_unref(set);
}

void Relate(AtkObject* caption, AtkObject* target)
{
    atk_object_add_relationship(caption, ATK_RELATION_LABEL_FOR, target);
    atk_object_add_relationship(target, ATK_RELATION_LABELLED_BY, caption);
}

// The toolkit labels each control with the caption created just before it,
// which here pairs "Community" with the street field; the captions stand in
// a row above their fields instead.
void ApplyLabels(const PanelControls& labels)
{
    for (size_t i = 0; i < labels.captions.size(); ++i) {
        GtkWidget* caption = labels.captions[i]->GetHandle();
        GtkWidget* control = labels.fields[i]->GetHandle();
        GtkWidget* focus = FocusPart(control);
        gtk_label_set_mnemonic_widget(GTK_LABEL(caption), control);
        ForgetRelation(Accessible(caption), ATK_RELATION_LABEL_FOR);
        ForgetRelation(Accessible(control), ATK_RELATION_LABELLED_BY);
        ForgetRelation(Accessible(focus), ATK_RELATION_LABELLED_BY);
    }
    for (size_t i = 0; i < labels.captions.size(); ++i) {
        GtkWidget* caption = labels.captions[i]->GetHandle();
        GtkWidget* control = labels.fields[i]->GetHandle();
        GtkWidget* focus = FocusPart(control);
        const wxCharBuffer text = labels.captions[i]->GetLabel().utf8_str();
        Relate(Accessible(caption), Accessible(control));
        atk_object_set_name(Accessible(control), text.data());
        if (focus != control) {
            Relate(Accessible(caption), Accessible(focus));
            atk_object_set_name(Accessible(focus), text.data());
        }
    }
    // The button shows only a picture.
    atk_object_set_name(Accessible(labels.search->GetHandle()), wxGetTranslation("Search").utf8_str().data());
}

// On every showing of the window, since the toolkit pairs captions when the
// controls are realised.
void OnWindowMapped(GtkWidget* /*window*/, gpointer data) { ApplyLabels(*static_cast<PanelControls*>(data)); }

void FreeLabels(gpointer data, GClosure* /*closure*/) { delete static_cast<PanelControls*>(data); }

void NoFocusOnButtons(GtkWidget* widget, gpointer /*data*/)
{
    if (GTK_IS_BUTTON(widget))
        gtk_widget_set_can_focus(widget, FALSE);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), NoFocusOnButtons, nullptr);
}

// The toolkit hands a read-only list's typed characters to the list field's
// input method, which drops them, and never to the window as characters, as
// other toolkits do: they go to the list as character events here.
gboolean SendTypedCharacter(wxComboBox& list, guint keyval, GdkModifierType state)
{
    const gunichar typed = gdk_keyval_to_unicode(keyval);
    if (typed == 0 || !g_unichar_isprint(typed))
        return FALSE;
    wxKeyEvent event(wxEVT_CHAR);
    event.SetEventObject(&list);
    event.SetId(list.GetId());
    event.m_uniChar = static_cast<wxChar>(typed);
    event.m_keyCode = typed < 256 ? static_cast<long>(typed) : static_cast<long>(WXK_NONE);
    event.SetShiftDown((state & GDK_SHIFT_MASK) != 0);
    return list.HandleWindowEvent(event) ? TRUE : FALSE;
}

// A closed list answers the keys a drop-down list answers on the desktops the
// program's users come from. Return and keypad Enter are left alone: the
// window's key hook and the list's own text-enter handling take them.
gboolean ListKey(wxComboBox& list, guint keyval, GdkModifierType state)
{
    auto* combo = GTK_COMBO_BOX(list.GetHandle());
    const guint modifiers = state & gtk_accelerator_get_default_mod_mask();
    if ((modifiers & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0)
        return FALSE;  // Alt+Down and Alt+Up are the list's own
    const int count = gtk_tree_model_iter_n_children(gtk_combo_box_get_model(combo), nullptr);
    if (count == 0)
        return FALSE;
    const int current = gtk_combo_box_get_active(combo);
    int chosen = -1;
    switch (keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: chosen = current - 1; break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: chosen = current + 1; break;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: chosen = current - kListPageItems; break;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: chosen = current < 0 ? kListPageItems - 1 : current + kListPageItems; break;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: chosen = 0; break;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: chosen = count - 1; break;
    case GDK_KEY_F4: gtk_combo_box_popup(combo); return TRUE;
    default: return SendTypedCharacter(list, keyval, state);
    }
    chosen = chosen < 0 ? 0 : (chosen >= count ? count - 1 : chosen);
    if (chosen != current)
        gtk_combo_box_set_active(combo, chosen);
    return TRUE;
}

constexpr const char* kListOfField = "vellarin-list";
constexpr const char* kGridOfCells = "vellarin-grid";

// The grid's own widget, which takes the focus from Tab, and the widget of
// its cells, which takes it from a click.
GtkWidget* GridFocusWidget(wxGrid& grid)
{
    GtkWidget* outer = grid.GetHandle();
    return GTK_IS_BIN(outer) ? gtk_bin_get_child(GTK_BIN(outer)) : outer;
}

GtkWidget* GridCellsWidget(wxGrid& grid) { return grid.GetGridWindow()->GetHandle(); }

// The window sees each key before the focused widget does. The toolkit's
// handler on a list's field gives letters to its input method, where a
// read-only field drops them; so the lists' keys are taken here. And Tab from
// the grid's cells would only move the focus on to the grid's own widget, a
// second stop inside the grid: the grid's widget takes the focus first, so
// that Tab leaves the grid from there.
gboolean OnWindowKey(GtkEventControllerKey* /*keys*/, guint keyval, guint /*keycode*/, GdkModifierType state,
                     gpointer window)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus == nullptr)
        return FALSE;
    if (auto* list = static_cast<wxComboBox*>(g_object_get_data(G_OBJECT(focus), kListOfField)))
        return ListKey(*list, keyval, state);
    if (auto* grid = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(focus), kGridOfCells))) {
        if (keyval == GDK_KEY_Tab || keyval == GDK_KEY_ISO_Left_Tab || keyval == GDK_KEY_KP_Tab)
            gtk_widget_grab_focus(grid);
    }
    return FALSE;
}

void WatchKeys(GtkWidget* window)
{
    constexpr const char* kKeys = "vellarin-keys";
    if (g_object_get_data(G_OBJECT(window), kKeys) != nullptr)
        return;
    GtkEventController* keys = gtk_event_controller_key_new(window);
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(OnWindowKey), window);
    g_object_set_data_full(G_OBJECT(window), kKeys, keys, g_object_unref);
}

// A chosen item wider than the list's text field shows whole in a tooltip.
void OnListChanged(GtkComboBox* combo, gpointer data)
{
    auto* list = static_cast<wxComboBox*>(data);
    GtkEntry* entry = GTK_ENTRY(gtk_bin_get_child(GTK_BIN(combo)));
    int text_width = 0;
    pango_layout_get_pixel_size(gtk_entry_get_layout(entry), &text_width, nullptr);
    GdkRectangle area{};
    gtk_entry_get_text_area(entry, &area);
    const wxString chosen = wxString::FromUTF8(gtk_entry_get_text(entry));
    if (!chosen.empty() && text_width > area.width)
        list->SetToolTip(chosen);
    else
        list->UnsetToolTip();
}

void MakeListKeyboardFriendly(wxComboBox& list)
{
    GtkWidget* widget = list.GetHandle();
    if (!GTK_IS_COMBO_BOX(widget) || !gtk_combo_box_get_has_entry(GTK_COMBO_BOX(widget)))
        return;
    // One Tab stop: the text field; the arrow beside it still opens the list
    // with the mouse.
    NoFocusOnButtons(widget, nullptr);
    g_object_set_data(G_OBJECT(gtk_bin_get_child(GTK_BIN(widget))), kListOfField, &list);
    WatchKeys(wxGetTopLevelParent(&list)->GetHandle());
    g_signal_connect(widget, "changed", G_CALLBACK(OnListChanged), &list);
}

void KeepTabLeavingTheGrid(wxGrid& grid)
{
    g_object_set_data(G_OBJECT(GridCellsWidget(grid)), kGridOfCells, GridFocusWidget(grid));
    WatchKeys(wxGetTopLevelParent(&grid)->GetHandle());
}

void LabelPanel(const PanelControls& controls)
{
    if (controls.panel == nullptr || controls.captions.size() != controls.fields.size() || controls.search == nullptr)
        return;
    // Kept for every later showing of the window.
    auto* labels = new PanelControls(controls);
    wxWindow* top = wxGetTopLevelParent(controls.panel);
    g_signal_connect_data(top->GetHandle(), "map", G_CALLBACK(OnWindowMapped), labels, FreeLabels, G_CONNECT_AFTER);
    if (gtk_widget_get_mapped(top->GetHandle()))
        ApplyLabels(*labels);
}

}  // namespace

void MakePanelAccessible(const PanelControls& controls, const wxString& results_name)
{
    LabelPanel(controls);
    for (wxComboBox* list : controls.lists)
        MakeListKeyboardFriendly(*list);
    if (controls.results != nullptr) {
        KeepTabLeavingTheGrid(*controls.results);
        SetResultsSpokenName(*controls.results, results_name);
    }
}

void SetResultsSpokenName(wxGrid& grid, const wxString& name)
{
    // Named where the focus may be: the grid's own widget, or its cells
    // after a click.
    const wxCharBuffer text = name.utf8_str();
    atk_object_set_name(gtk_widget_get_accessible(GridFocusWidget(grid)), text.data());
    atk_object_set_name(gtk_widget_get_accessible(GridCellsWidget(grid)), text.data());
}

// A changed name is spoken as it changes; nothing else needs telling.
void AnnounceRefilledResults(wxGrid& grid, const wxString& results_name) { SetResultsSpokenName(grid, results_name); }

void AnnounceMessage(wxWindow& message, const wxString& text)
{
    // A notification: screen readers speak one as it comes into view.
    AtkObject* accessible = gtk_widget_get_accessible(message.GetHandle());
    atk_object_set_role(accessible, ATK_ROLE_NOTIFICATION);
    atk_object_set_name(accessible, text.utf8_str().data());
}

void NameMessagePart(wxWindow& part, const wxString& whole)
{
    // Set every time: the part is reused by later messages.
    atk_object_set_name(gtk_widget_get_accessible(part.GetHandle()), whole.utf8_str().data());
}
