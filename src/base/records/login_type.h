#pragma once
// How the current player is logged in; it decides the user folder of the saved files.

enum class LoginType { None = 0, Device = 1, Facebook = 2 };
