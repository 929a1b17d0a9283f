#pragma once

// Raises EOSError for the calling thread's last system error, with the system's text for it.
[[noreturn]] void raiseLastSystemError();
