#pragma once
// What the game knows about its distribution channel and the network. The
// network check, the channel flags and the server switches arrive with the
// channel services; until then the fields keep their start values.
class NetServe {
public:
    NetServe() = delete;

    static inline bool isHaveNet = true;        // the channel reports a network
    static inline bool isVideoIconShow = true;  // video buttons carry their video icon
    static inline bool isOppoChanel = false;    // one of the oppo channels
};
