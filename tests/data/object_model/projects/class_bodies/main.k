define baseobj Ball
    int32 size = 1
    method bounce(int32 height) returns int32
        return height
    end
    constant int32 MAX = 4
    property int32 radius = 2
    size = 2
end
define Ball Plain
    method roll()
    end
end
define stobj Node
    method visit()
    end
end
define Node Leaf
end
