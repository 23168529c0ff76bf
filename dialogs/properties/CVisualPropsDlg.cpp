// The look editor of one object.
#include "dialogs/properties/CVisualPropsDlg.h"

#include "ui/IObjectEditDocument.h"

#include "common/textures/CTexture.h"
#include "views/CMruPainting.h"

#include "foundation/CommandIds.h"
#include "foundation/TMatrix3x3.h"
#include "foundation/UpdateHints.h"

#include "model/IModelDocument.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/IVisualPropsEditor.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "platform/CStringTable.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ResourceCursors.h"
#include "platform/window/WindowMessages.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Copies the look into six face records, lets clicks on a preview box change the records, and
// writes them back only when the user applies. The paint box numbers faces along the model root's
// axes while the records follow the object's own axes, so picking and drawing both translate
// through MapFace first. A click acts according to the current mode and scope, and takes its
// painting from entry 0 of the recently used list, which the toolbar's combo box mirrors. Mode and
// scope changes go through UpdatePaintMode, which keeps the paint box and toolbar buttons in step.
IMPLEMENT_DYNAMIC(CVisualPropsDlg, CPropDlgBase)

BEGIN_MESSAGE_MAP(CVisualPropsDlg, CPropDlgBase)
    ON_COMMAND(CPropDlgBase::kApplyCommand, OnApplyLook)
    ON_COMMAND_RANGE(ID_VIEW_PAN, ID_VIEW_PAN, OnModeCommand)
    ON_COMMAND_RANGE(ID_PAINT_APPLY, ID_PAINT_APPLY, OnModeCommand)
    ON_COMMAND_RANGE(ID_PAINT_ROTATE, ID_PAINT_ROTATE, OnModeCommand)
    ON_COMMAND_RANGE(ID_PAINT_PICKUP, ID_PAINT_PICKUP, OnModeCommand)
    ON_COMMAND_RANGE(ID_PAINT_FACE, ID_PAINT_OBJECT, OnScopeCommand)
    ON_WM_CLOSE()
    // The window layer tells a confirmed pick as a selection change.
    ON_CONTROL(CBN_SELENDOK, ID_PAINT_CACHE, OnPaintingChosen)
    ON_CBN_SELCHANGE(ID_PAINT_CACHE, OnPaintingChosen)
    ON_COMMAND_RANGE(ID_PAINT_SELECT_COLOR, ID_PAINT_SELECT_TEXTURE, OnApplicationCommand)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PAN, OnUpdateMode)
    ON_UPDATE_COMMAND_UI(ID_PAINT_APPLY, OnUpdateMode)
    ON_UPDATE_COMMAND_UI(ID_PAINT_ROTATE, OnUpdateMode)
    ON_UPDATE_COMMAND_UI(ID_PAINT_PICKUP, OnUpdateMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PAINT_FACE, ID_PAINT_OBJECT, OnUpdateScope)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PAINT_SELECT_COLOR, ID_PAINT_SELECT_TEXTURE,
                               OnUpdateApplicationCommand)
END_MESSAGE_MAP()

namespace
{
// Cursors of the modes.
constexpr UINT IDC_CURSOR_PAN_ROTATE = 141;
constexpr UINT IDC_CURSOR_PAN_ROTATE_DOWN = 142;
constexpr UINT IDC_CURSOR_ROTATE_TEXTURE = 305;
constexpr UINT IDC_CURSOR_PICK = 306;
constexpr UINT IDC_CURSOR_PAINT = 307;

// An axis other than 0 or 1 reads z, so callers must pass 0 to 2.
double Coordinate(const TPoint3D& p, int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}
} // namespace

// Compares only what the face shows: a colour left over in a textured record, or a texture and
// turn left over in a coloured one, does not count. ApplyData relies on this to find six faces
// alike after different painting histories.
bool CVisualPropsDlg::TFace::operator==(const TFace& other) const
{
    if (bTextured != other.bTextured)
        return false;
    return bTextured ? texture == other.texture && nTextureMode == other.nTextureMode
                     : color == other.color;
}

// Both casts may give null: a document without object editing reaches the base class as null, and
// a look that is not per face leaves m_pFacedLook null, which turns off face scope throughout the
// dialog.
CVisualPropsDlg::CVisualPropsDlg(CVisualPropsSolid& look, IModelDocument* document,
                                 CWnd* parent, CNodeObj* node, CMruPainting* paintings)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_look(look), m_pFacedLook(dynamic_cast<CVisualPropsFaced*>(&look)), m_pNode(node),
      m_pModelDocument(document), m_pPaintings(paintings)
{
    m_bApplyToFace = m_pFacedLook != nullptr;
    CGroupObj* root = document ? document->GetModelRoot() : nullptr;
    // The box is measured along the root's axes, with the object's transform applied. Without a
    // node, a root or a path between them, the identity transform and the unit box stand in
    // together, so MapFace then changes nothing.
    if (node && root && GetRelativeTransform(m_transform, node, root))
    {
        TBox3D box;
        node->GetBoundingBox(box, m_transform);
        // An inverted box, or one with a NaN bound, fails these comparisons and leaves the unit
        // box in place; the object's transform is kept all the same.
        if (box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z)
            m_box = box;
    }
    else
    {
        m_transform = CTransform();
    }
    TBox3D scene;
    if (root)
        root->GetBoundingBox(scene, CTransform());
    // The longest side of the whole model, not of this object, becomes the scene size that Vertex
    // hands to the texture coordinates. A model of 4 by 10 by 3 gives 10.
    const double extent = std::max({scene.max.x - scene.min.x, scene.max.y - scene.min.y,
                                    scene.max.z - scene.min.z});
    // An extent that is infinite, NaN, zero or negative keeps the default size of 1.
    if (std::isfinite(extent) && extent > 0.0)
        m_dSceneSize = extent;

    // The working face records: the look's own per face when it holds separate faces, else
    // its one painting six times.
    const bool separateFaces = m_pFacedLook && m_pFacedLook->AsPerFace() != nullptr;
    // Faces are numbered 2 x axis + side, so face 5 is side 1 of axis 2. ApplyData splits the
    // number the same way when it writes back.
    for (int face = 0; face < 6; ++face)
    {
        TFace& record = m_faces[static_cast<std::size_t>(face)];
        const int axis = face / 2;
        const int side = face % 2;
        if (separateFaces)
        {
            record.bTextured = m_pFacedLook->IsFaceTextured(axis, side) ? 1 : 0;
            record.texture = dynamic_cast<CTexture*>(m_pFacedLook->GetFaceTexture(axis, side));
            record.nTextureMode = record.bTextured ? m_pFacedLook->GetFaceTextureMode(axis, side)
                                                   : 0;
            record.color = m_pFacedLook->GetFaceColor(axis, side);
        }
        else
        {
            // A per-face look that currently holds one painting also comes through here, so its
            // six records start out equal.
            record.bTextured = look.IsTextured() ? 1 : 0;
            record.texture = dynamic_cast<CTexture*>(look.GetTexture());
            record.nTextureMode = record.bTextured ? look.GetTextureMode() : 0;
            record.color = look.GetColor();
        }
        // A texture that is missing paints the colour.
        if (record.bTextured && !record.texture)
            record.bTextured = 0;
    }
    // The dialog is handed over in both its roles, as face painter and as listener. The box lies
    // along the root's axes, which is why face numbers coming back need MapFace.
    m_paintBox.SetBox(m_box, this, this);
}

CVisualPropsDlg::~CVisualPropsDlg() = default;

BOOL CVisualPropsDlg::OnInitDialog()
{
    // The toolbar stands where the template keeps room for it.
    CPoint origin(4, 0);
    // The placeholder's screen rectangle must be turned into client coordinates, because child
    // windows are placed relative to the dialog.
    if (CWnd* room = GetDlgItem(IDC_TOOLBAR))
    {
        CRect rect;
        room->GetWindowRect(&rect);
        ScreenToClient(&rect);
        room->ShowWindow(SW_HIDE);
        origin = rect.TopLeft();
    }
    (void)m_toolBar.CreatePaintingToolBar(this, IDC_TOOLBAR, origin);
    // Must follow the creation of the toolbar: the combo box belongs to it, and FillPaintings
    // returns at once while that has no window.
    FillPaintings();

    // This rectangle serves only when the template has no placeholder.
    CRect place(0, 0, 200, 160);
    if (CWnd* placeholder = GetDlgItem(IDC_PLACEHOLDER))
    {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->ShowWindow(SW_HIDE);
    }
    (void)m_paintBox.Create(place, this, IDC_PAINT_BOX);
    CPropDlgBase::OnInitDialog();
    // Mode and scope reach the paint box only once its window exists, so the values set before now
    // are passed on here.
    UpdatePaintMode();
    return TRUE;
}

// Adds one item per painting in list order, since OnPaintingChosen uses the item's index as the
// painting's index. A missing texture therefore still gets an item, with empty text.
void CVisualPropsDlg::FillPaintings()
{
    CComboBox& combo = m_toolBar.GetCombo();
    if (!combo.GetSafeHwnd())
        return;
    combo.ResetContent();
    const int count = m_pPaintings ? m_pPaintings->GetCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        if (m_pPaintings->IsTexture(i))
        {
            const CTexture* texture = m_pPaintings->GetTexture(i);
            (void)combo.AddString(texture ? texture->GetName() : CString());
            continue;
        }
        const COLORREF color = m_pPaintings->GetColor(i);
        CString text;
        // The string must take three integers in the order red, green, blue. With the fallback
        // text, colour 0x000080FF reads RGB(255, 128, 0), as red is the low byte.
        text.Format(LoadResStringOr(IDS_PAINTING_COLOR, "RGB(%d, %d, %d)").GetString(),
                    static_cast<int>(GetRValue(color)), static_cast<int>(GetGValue(color)),
                    static_cast<int>(GetBValue(color)));
        (void)combo.AddString(text);
    }
    (void)combo.SetCurSel(count > 0 ? 0 : -1);
}

void CVisualPropsDlg::OnPaintingChosen()
{
    // The chosen entry becomes the painting that a click lays on.
    const int chosen = m_toolBar.GetCombo().GetCurSel();
    // Index 0 already leads the list and -1 means no selection, so neither moves anything. The
    // refill selects item 0, so a second notification for the same pick finds nothing left to
    // move.
    if (m_pPaintings && chosen > 0)
        m_pPaintings->MoveToFront(chosen);
    FillPaintings();
}

void CVisualPropsDlg::OnApplicationCommand(UINT id)
{
    // Choosing a colour or a texture is the application's; what it adds leads the list.
    if (CWinApp* app = AfxGetApp())
        (void)app->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    FillPaintings();
}

void CVisualPropsDlg::OnUpdateApplicationCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(AfxGetApp() != nullptr && m_pPaintings != nullptr);
}

void CVisualPropsDlg::OnUpdateMode(CCmdUI* pCmdUI)
{
    // The pan command has no branch of its own: an id that is not one of the three below counts as
    // pan.
    int mode = MODE_PAN_ROTATE;
    if (pCmdUI->m_nID == ID_PAINT_APPLY)
        mode = MODE_PAINT;
    else if (pCmdUI->m_nID == ID_PAINT_ROTATE)
        mode = MODE_ROTATE_TEXTURE;
    else if (pCmdUI->m_nID == ID_PAINT_PICKUP)
        mode = MODE_PICK;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_nMode == mode ? 1 : 0);
}

void CVisualPropsDlg::OnUpdateScope(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pFacedLook != nullptr);
    // Exactly one of the two scope buttons is checked. With face scope on, the face button
    // compares true with true and the object button true with false; with it off, the results
    // swap.
    pCmdUI->SetCheck(m_bApplyToFace == (pCmdUI->m_nID == ID_PAINT_FACE) ? 1 : 0);
}

CString CVisualPropsDlg::GetToolTipText(UINT command)
{
    const CString prompt = LoadResString(command);
    const std::string text = prompt.str();
    // A string "Lay on a painting\nPaint" gives the tip "Paint"; one without a line break is shown
    // whole.
    const std::size_t lineBreak = text.find('\n');
    return CString(lineBreak == std::string::npos ? text : text.substr(lineBreak + 1));
}

BOOL CVisualPropsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // Every notification begins with the common header, so only the header is read until the code
    // proves that the larger tool tip structure is there.
    if (info && info->hdr.code == TTN_NEEDTEXT)
    {
        const std::string text = GetToolTipText(static_cast<UINT>(info->hdr.idFrom)).str();
        // Cuts a long tip to leave one byte of the fixed buffer for the terminator.
        const std::size_t length = std::min(text.size(), sizeof(info->szText) - 1);
        std::memcpy(info->szText, text.data(), length);
        info->szText[length] = '\0';
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CPropDlgBase::OnNotify(wParam, lParam, pResult);
}

void CVisualPropsDlg::UpdateToolBar()
{
    m_toolBar.UpdateButtons(*this);
}

void CVisualPropsDlg::UpdatePaintMode()
{
    // SetMode and SetApplyToFace may run before the window exists; the members then hold the state
    // until OnInitDialog passes it on.
    if (m_paintBox.GetSafeHwnd())
        m_paintBox.SetPaintMode(m_nMode == MODE_PAN_ROTATE, m_bApplyToFace);
    UpdateToolBar();
}

void CVisualPropsDlg::RepaintBox()
{
    if (m_paintBox.GetSafeHwnd())
        m_paintBox.Invalidate(FALSE);
}

void CVisualPropsDlg::SetMode(int mode)
{
    // An unknown mode is ignored and the current one stays.
    if (mode < MODE_PAN_ROTATE || mode > MODE_PICK)
        return;
    m_nMode = mode;
    UpdatePaintMode();
}

void CVisualPropsDlg::SetApplyToFace(bool applyToFace)
{
    // A look that is not per face is painted as a whole only.
    m_bApplyToFace = applyToFace && m_pFacedLook != nullptr;
    UpdatePaintMode();
}

void CVisualPropsDlg::OnModeCommand(UINT id)
{
    switch (id)
    {
    case ID_PAINT_APPLY:
        SetMode(MODE_PAINT);
        break;
    case ID_PAINT_ROTATE:
        SetMode(MODE_ROTATE_TEXTURE);
        break;
    case ID_PAINT_PICKUP:
        SetMode(MODE_PICK);
        break;
    default:
        SetMode(MODE_PAN_ROTATE);
        break;
    }
}

void CVisualPropsDlg::OnScopeCommand(UINT id)
{
    SetApplyToFace(id == ID_PAINT_FACE);
}

// Letter keys arrive as the codes of their capitals, so P and R work with or without Shift.
// Returning true consumes the message, so a focused button does not also react to the space bar.
bool CVisualPropsDlg::HandleModeKey(UINT message, UINT key, bool repeat)
{
    if (message == WM_KEYDOWN)
    {
        if (key == 'P')
            SetMode(MODE_PAINT);
        else if (key == 'R')
            SetMode(MODE_PAN_ROTATE);
        else if (key == VK_SPACE)
        {
            // Auto-repeat must not save the mode again. From paint (1), the first press saves 1
            // and switches to 0; a repeat would save 0 and the release could no longer return to
            // paint. Repeats are still consumed.
            if (!repeat)
            {
                m_nHeldMode = m_nMode;
                SetMode(MODE_PAN_ROTATE);
            }
        }
        else
            return false;
        return true;
    }
    if (message == WM_KEYUP && key == VK_SPACE)
    {
        SetMode(m_nHeldMode);
        m_nHeldMode = MODE_PAINT;
        return true;
    }
    return false;
}

bool CVisualPropsDlg::OnModeKey(UINT message, UINT key, bool repeat)
{
    return HandleModeKey(message, key, repeat);
}

BOOL CVisualPropsDlg::PreTranslateMessage(MSG* pMsg)
{
    // The mode keys work wherever the focus is in the dialog, not only in the paint box.
    if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP))
    {
        // The repeat flag tells whether the key was already down. HandleModeKey looks at it only
        // for presses of the space bar.
        const bool repeat = (HIWORD(pMsg->lParam) & KF_REPEAT) != 0;
        if (HandleModeKey(pMsg->message, static_cast<UINT>(pMsg->wParam), repeat))
            return TRUE;
    }
    return CPropDlgBase::PreTranslateMessage(pMsg);
}

void CVisualPropsDlg::OnClose()
{
    // The dialog ends through OK, Cancel or Esc only.
}

// Column k of the rotation is the direction of local axis k in the root's frame. If local x points
// along negative y, the entry at row 1, column 0 is negative, giving parent axis 1 and sign -1.
void CVisualPropsDlg::MapLocalAxis(int k, int& parentAxis, int& sign) const
{
    parentAxis = m_transform.GetLocalAxis(k);
    TMatrix3x3 rotation;
    m_transform.GetRotationMatrix(rotation);
    sign = rotation.m[parentAxis][k] < 0.0 ? -1 : 1;
}

// Goes the opposite way to MapLocalAxis: it searches the row of the box's axis for the local axis
// lying along it, and swaps the side when that axis points backwards. With local x along negative
// y, box face 2 (y, side 0) is local face 1 (x, side 1). The exact test counts on a rotation that
// keeps axes on axes, with zeros elsewhere.
int CVisualPropsDlg::MapFace(int boxFace) const
{
    if (boxFace < 0 || boxFace > 5)
        return -1;
    const int parentAxis = boxFace / 2;
    TMatrix3x3 rotation;
    m_transform.GetRotationMatrix(rotation);
    for (int local = 0; local < 3; ++local)
    {
        const double entry = rotation.m[parentAxis][local];
        if (entry != 0.0)
            return 2 * local + (entry < 0.0 ? 1 - boxFace % 2 : boxFace % 2);
    }
    return boxFace;
}

// Lists the records concerned, then acts by mode. A negative face, or object scope, concerns all
// six; otherwise just the mapped one. Pan mode changes nothing here.
void CVisualPropsDlg::OnFacePicked(int face)
{
    const int mapped = face < 0 ? -1 : MapFace(face);
    std::array<int, 6> concerned{};
    int count = 0;
    if (mapped < 0 || !m_bApplyToFace)
        for (int f = 0; f < 6; ++f)
            concerned[static_cast<std::size_t>(count++)] = f;
    else
        concerned[static_cast<std::size_t>(count++)] = mapped;

    switch (m_nMode)
    {
    case MODE_PAINT:
    {
        if (!m_pPaintings || m_pPaintings->GetCount() == 0)
            return;
        const bool textured = m_pPaintings->IsTexture(0);
        for (int i = 0; i < count; ++i)
        {
            TFace& record = m_faces[static_cast<std::size_t>(concerned[i])];
            // The face keeps its turn: a new texture on a face turned twice is laid on turned
            // twice. A colour likewise leaves the old texture and turn in the record, unused.
            if (textured)
            {
                record.bTextured = 1;
                record.texture = m_pPaintings->GetTexture(0);
            }
            else
            {
                record.bTextured = 0;
                record.color = m_pPaintings->GetColor(0);
            }
        }
        RepaintBox();
        return;
    }
    case MODE_ROTATE_TEXTURE:
    {
        bool changed = false;
        for (int i = 0; i < count; ++i)
        {
            TFace& record = m_faces[static_cast<std::size_t>(concerned[i])];
            if (!record.bTextured)
                continue;
            // Turns run 0, 1, 2, 3 and back to 0. In object scope each textured face advances from
            // its own turn, so faces turned differently stay different; coloured faces are
            // skipped.
            record.nTextureMode = (record.nTextureMode + 1) % 4;
            changed = true;
        }
        if (changed)
            RepaintBox();
        return;
    }
    case MODE_PICK:
    {
        if (!m_pPaintings)
            return;
        // Picking ignores the scope and reads a single face, or face 0 when no face was hit. The
        // turn is not picked up with the texture.
        const TFace& record = m_faces[static_cast<std::size_t>(mapped < 0 ? 0 : mapped)];
        if (record.bTextured && record.texture)
            m_pPaintings->AddTexture(record.texture);
        else
            m_pPaintings->AddColor(record.color);
        FillPaintings();
        // The picked painting can be laid on with the next click, without choosing the paint mode
        // first.
        SetMode(MODE_PAINT);
        return;
    }
    default:
        return;
    }
}

HCURSOR CVisualPropsDlg::GetCursor(bool rotating)
{
    switch (m_nMode)
    {
    case MODE_PAINT:
        return LoadResourceCursor(IDC_CURSOR_PAINT);
    case MODE_ROTATE_TEXTURE:
        return LoadResourceCursor(IDC_CURSOR_ROTATE_TEXTURE);
    case MODE_PICK:
        return LoadResourceCursor(IDC_CURSOR_PICK);
    default:
        return LoadResourceCursor(rotating ? IDC_CURSOR_PAN_ROTATE_DOWN : IDC_CURSOR_PAN_ROTATE);
    }
}

// Sets the drawing state for one face, and must run outside glBegin and glEnd because OpenGL does
// not allow glEnable between them. EndFace undoes the texturing, so a coloured face drawn next is
// not textured.
void CVisualPropsDlg::BeginFace(int face)
{
    const int mapped = MapFace(face);
    if (mapped < 0)
        return;
    const TFace& record = m_faces[static_cast<std::size_t>(mapped)];
    if (record.bTextured && record.texture)
    {
        // Under OpenGL's default modulation the current colour multiplies the texture, so white
        // shows it unchanged.
        glColor3ub(255, 255, 255);
        glEnable(GL_TEXTURE_2D);
        record.texture->Bind();
        return;
    }
    // Red is the lowest byte of the colour, then green, then blue.
    glColor3ub(static_cast<GLubyte>(record.color & 0xFF),
               static_cast<GLubyte>((record.color >> 8) & 0xFF),
               static_cast<GLubyte>((record.color >> 16) & 0xFF));
}

void CVisualPropsDlg::EndFace(int face)
{
    const int mapped = MapFace(face);
    if (mapped >= 0 && m_faces[static_cast<std::size_t>(mapped)].bTextured)
        glDisable(GL_TEXTURE_2D);
}

// Sets the texture coordinate for the corner, so it must be called before that corner's glVertex.
// Coloured faces need none.
void CVisualPropsDlg::Vertex(int face, const TPoint3D& corner)
{
    const int mapped = MapFace(face);
    if (mapped < 0)
        return;
    const TFace& record = m_faces[static_cast<std::size_t>(mapped)];
    if (!record.bTextured || !record.texture)
        return;
    const int axis = mapped / 2;
    const int side = mapped % 2;
    const int turns = record.nTextureMode;
    // The texture tables speak of the object's own axes, but the box and the corner lie along the
    // root's. Each local axis is therefore mapped first, and its direction multiplied into the
    // table's sign: a reversed axis (-1) with a table sign of -1 gives +1.
    const auto coordinate = [&](int localAxis, int tableSign, int imageSize)
    {
        int parentAxis = 0;
        int sign = 1;
        MapLocalAxis(localAxis, parentAxis, sign);
        return record.texture->GetTexCoord(
            static_cast<float>(Coordinate(m_box.min, parentAxis)),
            static_cast<float>(Coordinate(m_box.max, parentAxis)),
            static_cast<float>(Coordinate(corner, parentAxis)), sign * tableSign,
            static_cast<float>(m_dSceneSize), imageSize);
    };
    const float u = coordinate(CTexture::GetBoxFaceTexUAxis(axis, side, turns),
                               CTexture::GetBoxFaceTexUSign(axis, side, turns),
                               record.texture->GetWidth());
    const float v = coordinate(CTexture::GetBoxFaceTexVAxis(axis, side, turns),
                               CTexture::GetBoxFaceTexVSign(axis, side, turns),
                               record.texture->GetHeight());
    glTexCoord2f(u, v);
}

void CVisualPropsDlg::ApplyData()
{
    const bool uniform =
        std::all_of(m_faces.begin(), m_faces.end(), [&](const TFace& f) { return f == m_faces[0]; });
    // A look that is not per face is always painted in object scope, so its six records change
    // together and face 0 stands for them all.
    if (uniform || !m_pFacedLook)
    {
        const TFace& face = m_faces[0];
        if (face.bTextured)
            m_look.SetTexture(face.texture, face.nTextureMode);
        else
            m_look.SetColor(face.color);
    }
    else
    {
        for (int f = 0; f < 6; ++f)
        {
            const TFace& face = m_faces[static_cast<std::size_t>(f)];
            if (face.bTextured)
                m_pFacedLook->SetFaceTexture(f / 2, f % 2, face.texture, face.nTextureMode);
            else
                m_pFacedLook->SetFaceColor(f / 2, f % 2, face.color);
        }
    }
    // The node's display is invalidated after the look is written, so that what is rebuilt from it
    // uses the new painting.
    if (m_pNode && m_pModelDocument)
        (void)TRegistry<IVisualPropsEditor>::Get().InvalidateNodeDisplay(*m_pModelDocument,
                                                                         m_pNode);
}

// Control values are fetched and checked before the look is touched, so a FALSE leaves it
// unchanged. Without a document the look is still written, but no view is told and no selection
// follows.
BOOL CVisualPropsDlg::ApplyChanges()
{
    if (!UpdateData(TRUE) || !ValidateData())
        return FALSE;
    ApplyData();
    if (m_pModelDocument)
    {
        // Comes after ApplyData, so views that react to the hint already find the new look.
        m_pModelDocument->NotifyUpdate(nullptr, kHintAppearance, m_pNode);
        if (m_pNode)
            TRegistry<IVisualPropsEditor>::Get().ApplyVisualPropsToSelection(*m_pModelDocument,
                                                                             m_pNode);
    }
    return TRUE;
}

void CVisualPropsDlg::OnApplyLook()
{
    (void)ApplyChanges();
}

// A failed check keeps the dialog open with the painted faces intact.
void CVisualPropsDlg::OnOK()
{
    if (ApplyChanges())
        EndDialog(IDOK);
}

void CVisualPropsDlg::OnCancel()
{
    // Painting that was not applied exists only in the face records and is dropped with them, so
    // nothing needs restoring.
    EndDialog(IDCANCEL);
}
