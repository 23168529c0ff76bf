// CPcbLayoutDlg: the board editor of the older parametric PCB object, the sheet "PCB Layout".
// It puts a working copy of the object's layout into the object for as long as it is open, so
// that OK and Apply only regenerate; Cancel and closing the window give the object its saved
// layout and name back. Its pages are kept in a list so that further pages can join.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"
#include "platform/window/CPropertySheet.h"

#include <memory>
#include <vector>

class CObjLayout;
class CPcbBoard;
class CPcbCompInstance;
class CPcbLayout;
class CPcbObj;
class CPropertyPage;
class IModelDocument;

class CPcbLayoutDlg : public CPropertySheet
{
    DECLARE_DYNAMIC(CPcbLayoutDlg)

public:
    static constexpr unsigned int kCaptionId = 4309;

    /// Installs a clone of the object's layout in the object and makes the pages.
    CPcbLayoutDlg(CPcbObj* object, IModelDocument* document, CWnd* parent);
    ~CPcbLayoutDlg() override;

    CPcbObj* GetObject() const { return m_pObject; }
    IModelDocument* GetDocument() const { return m_pDocument; }
    /// The working layout's board, which the pages edit in place.
    CPcbBoard* GetBoard() const;
    CPcbLayout* GetWorkingLayout() const;
    /// Set by a page whose values fail when it is left.
    void SetPageLeaveFailed() { m_bPageLeaveFailed = 1; }
    /// Regenerates the object from the layout it holds now and tells the document.
    void RegenerateObject();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnApplyNow();
    void OnClose();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    /// The saved name and layout back in the object, then a rebuild.
    void RestoreSaved();

    CPcbObj* m_pObject;
    IModelDocument* m_pDocument;
    CString m_strSavedName;
    ObjRefHolder<CObjLayout> m_pSavedLayout;
    ObjRefHolder<CObjLayout> m_pWorkingLayout;
    std::vector<std::unique_ptr<CPropertyPage>> m_pages;
    int m_bPageLeaveFailed = 0;
    /// How a modeless sheet ended: IDOK, or IDCANCEL also for a window closed otherwise.
    int m_nResult = IDCANCEL;
};
