define baseobj Thing
    property int32 size = 1
end
instance Thing t
    property int32 extra = 2
    .size = 3
    method poke() returns int32
        return .size + .extra
    end
    .extra = 4
    method prod(int32 by)
    end
end
define baseobj Box
    instance Thing inner
        method shake()
        end
        instance Thing deeper
            method spin()
            end
        end
    end
    method make()
        instance Thing made
            method twirl()
            end
        end
    end
end
t.poke()
