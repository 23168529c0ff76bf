// The dialog data exchange and validation helpers: DDX_ moves a field to or from a control,
// DDV_ checks a saved value. On bad input they show the framework's message, focus the field
// and fail the exchange (CDataExchange::Fail). Numbers are read and written in the C locale.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDataExchange.h"

class CWnd;

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
/// Written with 15 significant digits ("%.15g").
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
/// Written with 6 significant digits ("%.6g").
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);

/// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
/// nIDC is the first radio button of its group; value is the index of the checked button
/// within the group, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
/// The selected index of a combo box, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
/// Save: the combo's text. Load: selects the first entry that begins with the text; with no
/// such entry, a combo with an edit field shows the text.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
/// Binds a control object to the dialog's control once (the first load).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

/// Reads a whole text as a number in the C locale (blanks around it allowed). Like the C
/// library it takes "inf", "nan" and values beyond double; fields that need a finite number
/// check for one themselves.
bool ParseDdxDouble(const CString& text, double& value);
