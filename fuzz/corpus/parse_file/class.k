// autoformat: indent=4 tabs=no
define BaseObject Player
    property int32 health = 100
    property string name
        getter : getName
        no setter
    end
    constant real32 SPEED = 2.5e1

    method move(real32 dx, real32 dy) override returns bool
        if dx == 0 && dy == 0
            return false
        elseif dx ~= dy
            x += dx * SPEED
        else
            y -= 0x1F | 0b101 ^ 0o17
        end
        return true
    end
end
