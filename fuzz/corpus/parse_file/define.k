define Base Thing
    method go(int a) returns int
        loop i = 0; i < 3; i++
            exitloop
        end
        return -a
    end
end
