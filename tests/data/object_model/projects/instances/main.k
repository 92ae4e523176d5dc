define baseobj A
    instance A self
    end
    instance baseobj holder
        instance A nested
        end
    end
    method make()
        instance A fine
        end
    end
end
define A B
end
define baseobj C
    instance B other
    end
end
instance baseobj first
    property int32 weight = 1
end
instance baseobj second
    method spin()
    end
end
instance A plain
end
