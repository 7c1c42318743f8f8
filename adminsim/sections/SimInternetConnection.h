#pragma once

class SimEngine;

// The Internet connection: the one settings row ("Connection": online or
// offline, the dial-up line with its login, and the sending of
// high-priority messages) and the dial-up phonebook ("get_phonebook()").
void installInternetConnection(SimEngine &engine);
