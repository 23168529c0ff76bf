// The wxWidgets headers of the wx back end, compiled once as its precompiled header.
#pragma once

#include <wx/wx.h>

#include <wx/bmpbndl.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/gbsizer.h>
#include <wx/generic/stattextg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
