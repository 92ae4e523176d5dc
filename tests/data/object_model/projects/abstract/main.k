define baseobj Shape
    method area() abstract returns int32
    end
end
define Shape Square
    method area() override returns int32
        return 4
    end
end
define Shape Blob
end
instance Shape nothing
end
instance Blob alsoNothing
end
instance Square something
end
