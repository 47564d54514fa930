// Where the toolkit tells a screen reader all there is to tell by itself.
#include "window_platform.h"

void MakePanelAccessible(const PanelControls& /*controls*/, const wxString& /*results_name*/) {}

void SetResultsSpokenName(wxGrid& /*grid*/, const wxString& /*name*/) {}

void AnnounceRefilledResults(wxGrid& /*grid*/, const wxString& /*results_name*/) {}

void AnnounceMessage(wxWindow& /*message*/, const wxString& /*text*/) {}

void NameMessagePart(wxWindow& /*part*/, const wxString& /*whole*/) {}
