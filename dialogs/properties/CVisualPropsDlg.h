// CVisualPropsDlg: the look editor of one object: a colour, a texture with its turn on the
// face, or, for a per-face look, a colour or texture on each of the six faces of the object's
// box. The user paints a preview of the box in the paint box with the first of the recently
// used paintings, chosen on the dialog's painting toolbar: a click paints the face under the
// pointer (or the whole box), turns its texture, or picks its painting into the list. The face records are working copies; the
// look changes on Apply or OK only, and six equal faces are stored as one uniform look.
#pragma once

#include "dialogs/properties/CPropDlgBase.h"

#include "common/gl/IBoxFacePainter.h"
#include "views/paintbox/CPaintBoxWnd.h"
#include "views/paintbox/CPaintingToolBarWnd.h"
#include "views/paintbox/IPaintBoxListener.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include <array>

class CCmdUI;
class CMruPainting;
class CNodeObj;
class CTexture;
class CVisualPropsFaced;
class CVisualPropsSolid;
class IModelDocument;

class CVisualPropsDlg : public CPropDlgBase, public IBoxFacePainter, public IPaintBoxListener
{
    DECLARE_DYNAMIC(CVisualPropsDlg)

public:
    static constexpr UINT kTemplate = 298;
    static constexpr int IDC_FRAME = 10914;
    static constexpr int IDC_PLACEHOLDER = 10890;
    static constexpr int IDC_PAINT_BOX = 10808;
    /// The painting toolbar and the template's place for it (the framework's toolbar id).
    static constexpr int IDC_TOOLBAR = 59392;

    /// The text of a colour in the paintings combo box.
    static constexpr UINT IDS_PAINTING_COLOR = 1860;

    enum EMode : int
    {
        MODE_PAN_ROTATE = 0,
        MODE_PAINT = 1,
        MODE_ROTATE_TEXTURE = 2,
        MODE_PICK = 3,
    };

    /// One face's painting.
    struct TFace
    {
        int bTextured = 0;
        /// 0x00BBGGRR.
        COLORREF color = 0;
        /// Lent by the look or the recently used list.
        CTexture* texture = nullptr;
        /// Quarter turns of the texture on the face, 0 to 3.
        int nTextureMode = 0;

        bool operator==(const TFace& other) const;
    };

    /// `node`: the object whose box is painted and whose look it is; null paints the unit box.
    /// `paintings`: the recently used paintings; null paints nothing and picks nothing.
    CVisualPropsDlg(CVisualPropsSolid& look, IModelDocument* document, CWnd* parent,
                    CNodeObj* node, CMruPainting* paintings);
    ~CVisualPropsDlg() override;

    void ApplyData() override;
    /// Saves and applies; the views hear of the new look and the other selected objects
    /// take it. FALSE when nothing could be applied.
    BOOL ApplyChanges();
    void OnOK() override;
    /// Ends the dialog; what Apply wrote stays.
    void OnCancel() override;

    // The paint box's owner.
    void OnFacePicked(int face) override;
    HCURSOR GetCursor(bool rotating) override;
    bool OnModeKey(UINT message, UINT key, bool repeat) override;

    // The paint box's face painter: colour or texture, and texture coordinates.
    void BeginFace(int face) override;
    void EndFace(int face) override;
    void Vertex(int face, const TPoint3D& corner) override;

    /// The keys of the painting modes: P paints, R pans and rotates, the space bar pans and
    /// rotates while held. True when the key was one of them.
    bool HandleModeKey(UINT message, UINT key, bool repeat);

    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    bool IsApplyToFace() const { return m_bApplyToFace; }
    void SetApplyToFace(bool applyToFace);
    bool IsPerFaceLook() const { return m_pFacedLook != nullptr; }
    /// The face record of the look's face (2 x axis + side).
    const TFace& GetFace(int face) const { return m_faces[static_cast<std::size_t>(face)]; }
    /// The look's face that the paint box's face f (in the box's frame) shows.
    int MapFace(int boxFace) const;
    const TBox3D& GetBox() const { return m_box; }
    CPaintBoxWnd& GetPaintBox() { return m_paintBox; }
    CPaintingToolBarWnd& GetToolBar() { return m_toolBar; }
    /// The combo box's items again from the recently used paintings, the first selected.
    void FillPaintings();
    /// The tool tip of a toolbar command: its string's prompt after the first line break.
    static CString GetToolTipText(UINT command);

protected:
    BOOL OnInitDialog() override;
    /// The mode keys, taken before the control with the focus gets them.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnApplyLook();
    void OnModeCommand(UINT id);
    void OnScopeCommand(UINT id);
    void OnClose();
    void OnPaintingChosen();
    void OnApplicationCommand(UINT id);
    void OnUpdateMode(CCmdUI* pCmdUI);
    void OnUpdateScope(CCmdUI* pCmdUI);
    void OnUpdateApplicationCommand(CCmdUI* pCmdUI);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    DECLARE_MESSAGE_MAP()

private:
    void UpdatePaintMode();
    void RepaintBox();
    /// The toolbar's buttons from the update handlers.
    void UpdateToolBar();
    /// The parent axis and direction of local axis k under the transform.
    void MapLocalAxis(int k, int& parentAxis, int& sign) const;

    CPaintingToolBarWnd m_toolBar;
    CPaintBoxWnd m_paintBox;
    int m_nMode = MODE_PAN_ROTATE;
    int m_nHeldMode = MODE_PAN_ROTATE;
    bool m_bApplyToFace = false;
    double m_dSceneSize = 1.0;
    TBox3D m_box{{0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}};
    CTransform m_transform;
    CVisualPropsSolid& m_look;
    CVisualPropsFaced* m_pFacedLook = nullptr;
    CNodeObj* m_pNode = nullptr;
    IModelDocument* m_pModelDocument = nullptr;
    CMruPainting* m_pPaintings = nullptr;
    std::array<TFace, 6> m_faces{};
};
