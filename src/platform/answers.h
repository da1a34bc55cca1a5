#pragma once
// Ids of the answers that close a box or a dialog.

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
