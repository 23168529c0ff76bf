// The framework's standard command ids: file, edit, window and help commands (57600 to 57681)
// and the control-bar and view commands (59392 to 59648). Programs keep these numbers so
// menus, accelerators and stored usage counts mean the same commands everywhere.
#pragma once

#include "platform/window/WinTypes.h"

// Names command numbers as compile-time constants, in blocks with gaps between them: file commands
// start at 0xE100, recent files at 0xE110, editing at 0xE120, windows at 0xE130. Every value fits
// in 16 bits, so it passes whole through the low word that MAKEWPARAM packs and LOWORD reads. The
// range overlaps the numbers RegisterWindowMessage gives out, but those number messages and these
// number commands, so the two are not to be compared.
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
inline constexpr UINT ID_FILE_UPDATE = 0xE10A;
inline constexpr UINT ID_FILE_SAVE_COPY_AS = 0xE10B;
inline constexpr UINT ID_FILE_SEND_MAIL = 0xE10C;
inline constexpr UINT ID_FILE_NEW_FRAME = 0xE10D;

/// The recent-file entries: ID_FILE_MRU_FILE1 + n for the (n + 1)th of at most 16.
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr UINT ID_FILE_MRU_FILE2 = 0xE111;
inline constexpr UINT ID_FILE_MRU_FILE3 = 0xE112;
inline constexpr UINT ID_FILE_MRU_FILE4 = 0xE113;
inline constexpr UINT ID_FILE_MRU_FILE5 = 0xE114;
inline constexpr UINT ID_FILE_MRU_FILE6 = 0xE115;
inline constexpr UINT ID_FILE_MRU_FILE7 = 0xE116;
inline constexpr UINT ID_FILE_MRU_FILE8 = 0xE117;
// Entries nine to sixteen have no name of their own and are reached by adding to the first: the
// tenth is 0xE110 + 9 = 0xE119. This one is 0xE110 + 15 and closes the range; the next number,
// 0xE120, is already ID_EDIT_CLEAR, so a seventeenth entry would carry that command's id.
inline constexpr UINT ID_FILE_MRU_LAST = 0xE11F;

inline constexpr UINT ID_EDIT_CLEAR = 0xE120;
inline constexpr UINT ID_EDIT_CLEAR_ALL = 0xE121;
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_EDIT_CUT = 0xE123;
inline constexpr UINT ID_EDIT_FIND = 0xE124;
inline constexpr UINT ID_EDIT_PASTE = 0xE125;
inline constexpr UINT ID_EDIT_PASTE_LINK = 0xE126;
inline constexpr UINT ID_EDIT_PASTE_SPECIAL = 0xE127;
inline constexpr UINT ID_EDIT_REPEAT = 0xE128;
inline constexpr UINT ID_EDIT_REPLACE = 0xE129;
inline constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A;
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;
inline constexpr UINT ID_EDIT_REDO = 0xE12C;

inline constexpr UINT ID_WINDOW_NEW = 0xE130;
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
inline constexpr UINT ID_WINDOW_SPLIT = 0xE135;

inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_HELP_FINDER = 0xE143;
inline constexpr UINT ID_HELP_USING = 0xE144;
inline constexpr UINT ID_CONTEXT_HELP = 0xE145;
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT ID_DEFAULT_HELP = 0xE147;

inline constexpr UINT ID_NEXT_PANE = 0xE150;
inline constexpr UINT ID_PREV_PANE = 0xE151;

inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
inline constexpr UINT ID_VIEW_REBAR = 0xE804;
inline constexpr UINT ID_VIEW_AUTOARRANGE = 0xE805;
// The four ids from here to ID_VIEW_DETAILS are consecutive, so one range check covers them. Their
// order is not that of the LVS_ styles: ID_VIEW_DETAILS is at offset 3 while LVS_REPORT is 1, so
// subtraction does not give the style.
inline constexpr UINT ID_VIEW_SMALLICON = 0xE810;
inline constexpr UINT ID_VIEW_LARGEICON = 0xE811;
inline constexpr UINT ID_VIEW_LIST = 0xE812;
inline constexpr UINT ID_VIEW_DETAILS = 0xE813;
inline constexpr UINT ID_VIEW_LINEUP = 0xE814;
inline constexpr UINT ID_VIEW_BYNAME = 0xE815;

inline constexpr UINT ID_RECORD_FIRST = 0xE900;
