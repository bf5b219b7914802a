#pragma once
// The command handlers bound in the key dispatch table. Each takes no arguments, works on
// the editor state and says whether the program goes on.
namespace core {

enum class Outcome { CarryOn, EndProgram };
using Handler = Outcome (*)();

// Cursor and text (core).
Outcome homeKey();
Outcome upKey();
Outcome leftKey();
Outcome rightKey();
Outcome endKey();
Outcome downKey();
Outcome delKey();
Outcome pageUp();
Outcome pageDown();
Outcome gotoTextStart();
Outcome gotoTextEnd();
Outcome wordLeft();
Outcome wordRight();

// Line commands, undo, clipboard, case, bookmark (core).
Outcome undoDelete();
Outcome toggleMark();
Outcome cutBlock();
Outcome copyBlock();
Outcome pasteClipboard();
Outcome deleteToLineEnd();
Outcome deleteLine();
Outcome undeleteLine();
Outcome upperCase();
Outcome lowerCase();
Outcome pushBookmark();
Outcome popBookmark();
Outcome showInsertState();

// The two files (core).
Outcome quitEditor();
Outcome swapFiles();
Outcome toggleFilesLabel();

// Views and text modes (screen).
Outcome windowCommand();
Outcome rowsCommand();
Outcome columnsCommand();

// Printing, the shell (files).
Outcome printCommand();
Outcome formFeedCommand();
Outcome dosShellCommand();

// Search (search).
Outcome findCommand();
Outcome nextCommand();
Outcome replaceCommand();

// Load with its file list (prompt).
Outcome loadCommand();

}  // namespace core

// Save, new and merge (files).
namespace files {
core::Outcome saveCommand();
core::Outcome newFile();
core::Outcome mergeFile();
}  // namespace files

namespace core {
using files::mergeFile;
using files::newFile;
using files::saveCommand;
}  // namespace core
