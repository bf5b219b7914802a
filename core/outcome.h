#pragma once
// What a command handler says when it returns. Every handler takes no arguments and works
// on the editor state; only a confirmed QUIT ends the program.
namespace core {

enum class Outcome { CarryOn, EndProgram };
using Handler = Outcome (*)();

}  // namespace core
