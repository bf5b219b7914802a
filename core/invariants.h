#pragma once
// What holds after every key. A break stops the program with the state that broke it.
namespace core {

void checkInvariants();
// Whether the main loop checks them after every key: on in debug and test builds, and
// wherever a test harness switches it on, whatever the build.
void checkInvariantsAfterEveryKey(bool on);
bool invariantsCheckedAfterEveryKey();

}  // namespace core
