#pragma once

class AbstractMain;

// Loads the QML of every registered screen in both layout states ("phone", "tablet") and reports each
// error or warning. Returns the process exit code: 0 when everything loaded cleanly.
int runSelfTest(AbstractMain &main);
