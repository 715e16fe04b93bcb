#pragma once
// Whether a person can answer a modal box. Without one, boxes write their text to standard error and
// answer at once, so scripts and CI never wait.

bool IsHeadless();
void SetHeadless(bool headless);
