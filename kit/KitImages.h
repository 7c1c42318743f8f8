#pragma once

// The kit's pictures live in a resource of this static library: whoever
// shows one registers the resource first (it is registered once).
class KitImages
{
public:
    static void init();
};
