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

// Printing and form feed (print).
namespace print {
core::Outcome printCommand();
core::Outcome formFeedCommand();
}  // namespace print

// The command interpreter (shell).
namespace shell {
core::Outcome dosShellCommand();
}  // namespace shell

namespace core {
using files::mergeFile;
using files::newFile;
using files::saveCommand;
using print::formFeedCommand;
using print::printCommand;
using shell::dosShellCommand;
}  // namespace core
